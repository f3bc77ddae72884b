#include "common/textparameters/spreadsheetparameterhandler.h"

#include "common/menus/listwidget.h"
#include "common/season/seasongame.h"
#include "common/textparameters/gametextformatters.h"
#include "common/textparameters/gametextrecordwriters.h"
#include "common/textparameters/localizeparameterhandler.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace {

constexpr int32_t kNarrowLimit = 1024;

// The value a source word picks; false for an unknown word.
bool PickValue(const LISTWIDGET& list, string_crc source, intptr_t* value) {
    const int32_t row = list.selected_row;
    switch (source) {
    case KZStringCrcConst("ROW_INDEX"): *value = row; return true;
    case 0xCCDBEFB3u: *value = row + 1; return true;
    case KZStringCrcConst("SORTED_INDEX"):
        *value = list.numbering_mode == 1 ? row + 1 : list.row_count - row;
        return true;
    case KZStringCrcConst("ROW_DATA"):
        *value = row >= 0 && row < list.row_count && list.row_items ? reinterpret_cast<intptr_t>(list.row_items[row]) : 0;
        return true;
    case KZStringCrcConst("CELL_DATA"):
        *value = reinterpret_cast<intptr_t>(ListWidget_GetCellData(&list, row, list.selected_column));
        return true;
    case KZStringCrcConst("COLUMN_DATA"):
        *value = reinterpret_cast<intptr_t>(ListWidget_GetColumnData(&list, list.selected_column));
        return true;
    case KZStringCrcConst("SHEET_DATA"): *value = reinterpret_cast<intptr_t>(list.sheet_data); return true;
    case KZStringCrcConst("PAGE_DATA"): *value = reinterpret_cast<intptr_t>(list.page_data); return true;
    case KZStringCrcConst("SUBPAGE_DATA"): *value = reinterpret_cast<intptr_t>(list.subpage_data); return true;
    default: return false;
    }
}

void WriteNumber(KZSTRINGBUFFER* buffer, int32_t number) {
    const KZFORMAT_ARGUMENT entry = KZArg(number);
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
    KZLocalize_AppendText(buffer, GAMETEXT_TEXT::NumberDisplay, &pack);
}

using RECORD_FORMATTER = void (*)(KZSTRINGBUFFER*, const void*, const kzwchar**);

// A writer reads the rest of the token from its own copy of the cursor.
template <void (*WRITER)(KZSTRINGBUFFER*, const void*, const kzwchar*)>
void SpreadsheetWriterAsFormatter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor) {
    WRITER(buffer, value, *cursor);
}

RECORD_FORMATTER RecordFormatter(string_crc type) {
    switch (type) {
    case KZStringCrcConst("PLAYER"): return ParameterHandler_FormatPlayerToken;
    case KZStringCrcConst("TEAM"): return ParameterHandler_FormatTeamToken;
    case KZStringCrcConst("COACH"): return ParameterHandler_FormatCoachToken;
    case KZStringCrcConst("SEASON_GAME"): return GameText_FormatSeasonGame;
    case KZStringCrcConst("RECORD"): return GameText_FormatRecordEntry;
    case 0x314B25FFu: return GameText_FormatDatedText;
    case KZStringCrcConst("STRING"): return GameText_WriteStringPair;
    case KZStringCrcConst("DATE"): return SpreadsheetWriterAsFormatter<GameText_WriteDate>;
    case KZStringCrcConst("SCHEDULEDATA"): return GameText_FormatScheduleEntry;
    case 0x2833CFEEu: return SpreadsheetWriterAsFormatter<GameText_WriteUserStats>;
    case 0xE4C84A29u: return SpreadsheetWriterAsFormatter<GameText_WriteOnlineMember>;
    case 0xA526AF7Bu: return SpreadsheetWriterAsFormatter<GameText_WriteObjectText>;
    default: return nullptr;
    }
}

void WriteTyped(KZSTRINGBUFFER* buffer, string_crc type, intptr_t value, const kzwchar** cursor) {
    const void* record = reinterpret_cast<const void*>(value);
    switch (type) {
    case KZStringCrcConst("NUMBER"): WriteNumber(buffer, static_cast<int32_t>(value)); return;
    case 0x5D7174BFu: WriteNumber(buffer, static_cast<int32_t>(value) + 1); return;
    case KZStringCrcConst("STRING_CRC"):
        if (value) KZLocalize_AppendText(buffer, static_cast<uint32_t>(value), nullptr);
        return;
    case 0x7301B9DAu: {
        const int32_t number = static_cast<int32_t>(value);
        ParameterHandler_FormatIntegerToken(buffer, &number, cursor);
        return;
    }
    case 0x833F619Bu:
        if (value) KZText_ReadTokenCrc(cursor);
        return;
    default: break;
    }
    if (RECORD_FORMATTER formatter = RecordFormatter(type); formatter && record) formatter(buffer, record, cursor);
}

}  // namespace

SPREADSHEET_PARAMETER_HANDLER::SPREADSHEET_PARAMETER_HANDLER()
    : KZLOCALIZE_PARAMETER_HANDLER(KZStringCrcConst("SPREADSHEET")) {}

void SPREADSHEET_PARAMETER_HANDLER::ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer,
                                                     const kzwchar** cursor) {
    if (!current_list || !buffer || !cursor || !*cursor) return;
    intptr_t value = 0;
    if (!PickValue(*current_list, KZText_ReadTokenCrc(cursor), &value)) return;
    WriteTyped(buffer, KZText_ReadTokenCrc(cursor), value, cursor);
}

SPREADSHEET_PARAMETER_HANDLER* Spreadsheet_GetParameterHandler() {
    static SPREADSHEET_PARAMETER_HANDLER* handler = [] {
        static SPREADSHEET_PARAMETER_HANDLER instance;
        instance.Register();
        return &instance;
    }();
    return handler;
}

namespace {
// Linked into the handler list from the start.
[[maybe_unused]] SPREADSHEET_PARAMETER_HANDLER* const g_registered = Spreadsheet_GetParameterHandler();
}  // namespace

void GameText_WriteStringPair(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor) {
    if (!buffer || !value || KZText_ReadTokenCrc(cursor) != KZStringCrcConst("STRING")) return;
    const auto& pair = *static_cast<const GAMETEXT_STRING_PAIR*>(value);
    if (pair.wide) {
        buffer->AppendWideString(pair.wide);
    } else if (pair.narrow) {
        int32_t length = 0;
        while (length < kNarrowLimit && pair.narrow[length]) ++length;
        buffer->AppendUtf8(reinterpret_cast<const uint8_t*>(pair.narrow), length, 1);
    }
}
