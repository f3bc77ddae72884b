// The play library's text source and the writer of its stored image (the
// content tool and the tests build the image the game loads through these).
//
// One statement a line, '#' starts a comment, fields are key=value:
//   play LIST NAME...            a play of list 1..3; its id is the name hash
//   info kind= type= focus= second= holder= slots=
//   spots X Z X Z X Z X Z X Z    the five start spots
//   label NAME                   names the next step's word offset (branches)
//   move slot= [delay=]          then one path
//   pass from= to= [delay=] [lead=] [kind=] [flag=]
//   shoot slot= [delay=] [value=]
//   passoption passer= [delay=]  then option/keep lines, then paths
//   option to= [lead=] [branch=] [kind=] [flag=]
//   keep hold=SECONDS [branch=]
//   handoff giver= receiver= [delay=] [meet=] [kind=] [rbranch=] [gbranch=]
//                                then the giver's path and the receiver's
//   screen kind=4|5 cutter= [delay=] [onball=] [variant=] [flag=]
//                                then the cutter's path, then screeners
//   screener angle= action= [style=] [value=]   then its path and spots
//   spot X Z
//   path [owner=] [style=] [branch=] [value=] X Z X Z ...
//   end [delay=]
//   shape NAME handler= X Z X Z X Z X Z X Z
//   reference spot= shape=
//   formation NAME references=FIRST count= lista=I,I... listb=I,I...
// Delays and hold times are seconds; branch values are label names or word
// offsets; coordinates are court centimetres.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PLAYDATA_SOURCE_PLAY {
    std::string name;
    int list = 1;
    uint32_t id = 0;
    uint32_t info = 0;
    int16_t spots[5][2] = {};
    std::vector<uint32_t> steps;
};

struct PLAYDATA_SOURCE_SHAPE {
    uint32_t id = 0;
    uint32_t handler = 0;
    int16_t spots[5][2] = {};
};

struct PLAYDATA_SOURCE_REFERENCE {
    int32_t spot = 0;
    int32_t shape = -1;
};

struct PLAYDATA_SOURCE_FORMATION {
    uint32_t id = 0;
    int32_t first_reference = 0;
    int32_t reference_count = 0;
    std::vector<int32_t> list_a;
    std::vector<int32_t> list_b;
};

struct PLAYDATA_SOURCE {
    std::vector<PLAYDATA_SOURCE_PLAY> plays;
    std::vector<PLAYDATA_SOURCE_SHAPE> shapes;
    std::vector<PLAYDATA_SOURCE_REFERENCE> references;
    std::vector<PLAYDATA_SOURCE_FORMATION> formations;
};

// False, with the error naming the line, for text that does not describe a
// play library (unknown statements, values outside their fields, a step
// outside a play, an unknown label, two plays of one id).
bool PlayDataSource_Parse(const std::string& text, PLAYDATA_SOURCE* source, std::string* error);
// The stored image: header, the three play lists (list 1 sorted by id), the
// spacing tables, names and step words, every link self-relative.
std::string PlayDataSource_BuildImage(const PLAYDATA_SOURCE& source);
// Ids of the list-1 plays of a kind, in source order.
std::vector<uint32_t> PlayDataSource_GetPlayIds(const PLAYDATA_SOURCE& source, uint32_t kind);
// Reads and parses a source file.
bool PlayDataSource_ParseFile(const std::string& path, PLAYDATA_SOURCE* source, std::string* error);
