// Fuzzes the loading of play-data images: whatever the bytes, relocation
// either refuses them (leaving them unchanged) or yields an image whose every
// list, name, step word and formation list lies inside the block, which the
// walk below reads so that the sanitizers catch anything let through.
//
// An input that reads as the play library's text source (the seed is the
// authored source) is written into its image first, so the written images
// are loaded and walked too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "basketball/ai/playdata.h"
#include "basketball/ai/playdata_resource.h"
#include "basketball/ai/playdata_source.h"
#include "qbl/coaching/playdata.h"

namespace {

volatile uint64_t g_PlayDataSink;

void WalkPlay(const PLAY_RECORD& play) {
    if (play.Name)
        for (auto* c = reinterpret_cast<const char16_t*>(play.Name); *c; ++c) g_PlayDataSink = g_PlayDataSink + *c;
    const auto* steps = reinterpret_cast<const uint32_t*>(play.Steps);
    for (uint32_t w = 0; w < play.StepCount; ++w) g_PlayDataSink = g_PlayDataSink + steps[w];
}

void WalkFormation(const uint8_t* record) {
    int32_t counts[2];
    std::memcpy(&counts[0], record + PLAYDATA_FORMATION_LIST_A_COUNT, 4);
    std::memcpy(&counts[1], record + PLAYDATA_FORMATION_LIST_B_COUNT, 4);
    const size_t links[2] = {PLAYDATA_FORMATION_LIST_A, PLAYDATA_FORMATION_LIST_B};
    for (int l = 0; l < 2; ++l) {
        uint64_t list = 0;
        std::memcpy(&list, record + links[l], 8);
        for (int32_t i = 0; i < counts[l]; ++i) g_PlayDataSink = g_PlayDataSink + reinterpret_cast<const int32_t*>(list)[i];
    }
}

void LoadAndWalk(const std::string& bytes) {
    std::vector<uint64_t> words((bytes.size() + 7) / 8 + 1);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    auto* image = reinterpret_cast<PLAYDATA_IMAGE*>(words.data());
    const char* end = reinterpret_cast<const char*>(words.data()) + bytes.size();
    if (!PlayData_RelocateImage(image, words.data(), end)) {
        if (std::memcmp(words.data(), bytes.data(), bytes.size()) != 0) {
            std::fprintf(stderr, "playdata_image: a refused image was changed\n");
            std::abort();
        }
        return;
    }
    PlayData_SetCurrentImage(image);
    for (int list = 1; list <= 3; ++list)
        for (int32_t i = 0; i < image->PlayCounts[list - 1]; ++i) {
            const PLAY_RECORD* play = PlayData_GetPlay(PlayRef_Make(list, static_cast<uint32_t>(i)));
            if (play) WalkPlay(*play);
        }
    const PLAY_RECORD* first = nullptr;
    int count = 0;
    PlayData_GetFirstList(&first, &count);
    for (int i = 0; i < count; ++i) g_PlayDataSink = g_PlayDataSink + static_cast<uint64_t>(PlayData_FindPlayIndex(first[i].Id));
    for (int32_t i = 0; i < image->FormationCount; ++i)
        WalkFormation(reinterpret_cast<const uint8_t*>(image->Formations) + static_cast<size_t>(i) * PLAYDATA_FORMATION_SIZE);
    PlayData_SetCurrentImage(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    PLAYDATA_SOURCE source;
    std::string error;
    if (bytes.rfind("#", 0) == 0 || bytes.rfind("play", 0) == 0) {
        if (PlayDataSource_Parse(bytes, &source, &error)) LoadAndWalk(PlayDataSource_BuildImage(source));
        return 0;
    }
    LoadAndWalk(bytes);
    return 0;
}
