#include "basketball/presentation/playscorerecords.h"

#include <cstddef>
#include <vector>

// No play is presented yet: the records are those a caller adds (see
// docs/stand-ins.md).
namespace {
std::vector<PLAY_SCORE_RECORD>& PlayScoreList() {
    static std::vector<PLAY_SCORE_RECORD> records;
    return records;
}
}  // namespace

int PlayScoreRecords_GetCount() { return static_cast<int>(PlayScoreList().size()); }

const PLAY_SCORE_RECORD* PlayScoreRecords_Get(int newest_first) {
    const std::vector<PLAY_SCORE_RECORD>& records = PlayScoreList();
    if (newest_first < 0 || newest_first >= static_cast<int>(records.size())) return nullptr;
    return &records[records.size() - 1 - static_cast<std::size_t>(newest_first)];
}

void PlayScoreRecords_Add(const PLAY_SCORE_RECORD& record) { PlayScoreList().push_back(record); }

void PlayScoreRecords_Clear() { PlayScoreList().clear(); }
