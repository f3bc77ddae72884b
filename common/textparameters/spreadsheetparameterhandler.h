// The "SPREADSHEET" tokens of list cells, headers and help texts: the second
// word picks a value of the list being drawn, the third says its kind and
// hands it, with the rest of the token, to that kind's formatter.
#pragma once

#include "kzlibrary/text/kzlocalize.h"

struct LISTWIDGET;

class SPREADSHEET_PARAMETER_HANDLER final : public KZLOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("SPREADSHEET_PARAMETER_HANDLER", KZLOCALIZE_PARAMETER_HANDLER)

    SPREADSHEET_PARAMETER_HANDLER();
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer, const kzwchar** cursor) override;

    // The list widget sets itself around its row and cell callbacks.
    LISTWIDGET* current_list = nullptr;
};

// The one handler, registered for the whole run.
SPREADSHEET_PARAMETER_HANDLER* Spreadsheet_GetParameterHandler();

// A string cell: a wide text, or an 8-bit text when there is none.
struct GAMETEXT_STRING_PAIR {
    const kzwchar* wide;
    const char* narrow;
};
// The next word must be "STRING": writes the wide text, else the 8-bit text
// widened (at most 1,024 characters); nothing for null.
void GameText_WriteStringPair(KZSTRINGBUFFER* buffer, const void* pair, const kzwchar** cursor);
