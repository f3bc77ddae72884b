# The two commands of the README, plus benchmarks and fuzzing.
#   make run    installs what is missing, builds optimised and starts the game
#   make test   installs what is missing, builds with sanitizers and runs every test
JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja

.PHONY: run test bench fuzz bootstrap clean

bootstrap:
	sh scripts/bootstrap.sh

# With a display the game opens its window and runs until it is closed; without
# one it boots headless, plays one game of four one-minute periods and exits.
RUN_ARGS ?= $(if $(DISPLAY)$(WAYLAND_DISPLAY),+user:$(or $(USER),player),+screen:null +user:$(or $(USER),player) +game:1 +quarter:1)

run: bootstrap
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKZ_TESTS=OFF
	cmake --build build/release -j $(JOBS)
	./build/release/bin/qbl $(RUN_ARGS)

# Builds with sanitizers, runs every test and prints where the time went.
test: bootstrap
	sh scripts/run_tests.sh $(JOBS)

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
