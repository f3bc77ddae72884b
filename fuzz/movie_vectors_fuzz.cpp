// Fuzzes the movie decoder's vector streams: any bytes decode (or are
// refused) into a motion field, and compensation from a bordered reference
// frame stays inside both frames whatever the vectors say.
#include <cstddef>

#include "kzlibrary/movie/kzmovieframe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    MOVIE_FRAME reference;
    MOVIE_FRAME target;
    MOTION_FIELD field;
    bool vertical_range = data[0] & 0x40;
    if (MovieFrame_Setup(&reference, 48, 32, 16, nullptr) && MovieFrame_Setup(&target, 48, 32, 16, nullptr) &&
        MotionField_Setup(&field, 48, 32, 16)) {
        MovieFrame_ExtendBorder(&reference);
        MotionField_Decode(&field, data, size, &target, &reference, vertical_range);
        MotionField_Compensate(&field);
        MotionField_SavePrevious(&field);
        MotionField_Decode(&field, data, size, &target, &reference, !vertical_range);
        MotionField_Compensate(&field);
    }
    uint8_t out[256];
    Huffman_Decode(out, sizeof out, data, size, nullptr);
    MotionField_Release(&field);
    MovieFrame_Release(&target);
    MovieFrame_Release(&reference);
    return 0;
}
