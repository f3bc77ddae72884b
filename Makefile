# The two commands of the README, plus benchmarks and fuzzing.
#   make run    installs what is missing, builds optimised and starts the game
#   make test   installs what is missing, builds with sanitizers and runs every test
JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja

.PHONY: run test bench fuzz bootstrap clean

bootstrap:
	sh scripts/bootstrap.sh

# With a display the game opens its window and runs until it is closed; without
# one it boots headless, turns 600 main-loop passes and exits.
RUN_ARGS ?= $(if $(DISPLAY)$(WAYLAND_DISPLAY),+user:$(or $(USER),player),+screen:null +user:$(or $(USER),player) +frames:600)

run: bootstrap
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKZ_TESTS=OFF
	cmake --build build/release -j $(JOBS)
	./build/release/bin/qbl $(RUN_ARGS)

# Mesa's on-disk shader cache, written by many test processes at once, upsets
# LeakSanitizer; the tests compile their few shaders afresh.
test: bootstrap
	cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DKZ_SANITIZE=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && MESA_SHADER_CACHE_DISABLE=true \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

bench: bootstrap
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKZ_TESTS=OFF -DKZ_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	./build/bench/bin/kz_bench

fuzz: bootstrap
	CC=clang CXX=clang++ cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZ_FUZZ=ON -DKZ_SANITIZE=ON
	cmake --build build/fuzz -j $(JOBS)
	@echo "fuzzers built in build/fuzz/fuzz (run e.g. build/fuzz/bin/utf8_hash_fuzzer fuzz/corpus/utf8_hash)"

clean:
	rm -rf build
