// The game's start and its idle main loop, headless: the time from starting
// the program to its first main-loop pass (the program runs one pass and
// ends), and main-loop passes per second with the render thread consuming
// every frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/main/main_frame.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/system/kzframepacing.h"
#include "kzlibrary/thread/kzticks.h"
#include "platform/process/plat_process.h"

namespace {

// The game binary beside the benchmark (both land in the build's bin folder).
std::string GameBinary() {
    std::string path = plat::ExecutablePath();
    path.erase(path.find_last_of('/') + 1);
    return path + "qbl";
}

void BM_ProcessStartToFirstPass(benchmark::State& state) {
    const std::string binary = GameBinary();
    if (access(binary.c_str(), X_OK) != 0) {
        state.SkipWithError("the qbl binary is not built beside kz_bench");
        return;
    }
    char runtime[] = "/tmp/qbl-bench.XXXXXX";
    if (!mkdtemp(runtime)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        pid_t child = fork();
        if (child == 0) {
            setenv("XDG_RUNTIME_DIR", runtime, 1);
            int null_output = open("/dev/null", O_WRONLY);
            dup2(null_output, 1);
            execl(binary.c_str(), "qbl", "+screen:null", "+user:bench", "+frames:1", "+seed:1", nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program did not end cleanly");
    }
    rmdir(runtime);
}
BENCHMARK(BM_ProcessStartToFirstPass)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_IdleMainLoopPass(benchmark::State& state) {
    KZScreen_StartRenderThread();
    Main_InitFramePacing();
    Main_SetLastFrameTick(KZSystem_GetTicks());
    for (auto _ : state) benchmark::DoNotOptimize(Main_UpdateFrame(nullptr));
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_drawn"] = static_cast<double>(Main_GetDrawnFrameCount());
}
BENCHMARK(BM_IdleMainLoopPass)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
