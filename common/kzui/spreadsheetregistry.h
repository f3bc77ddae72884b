// The game's side of every spreadsheet: the pools the UI creates sheets
// from, the page-data handlers built for each page when a sheet is created,
// the table of live sheets with the active one, the notifications a sheet
// sends its layout, and the natives scripts reach the active sheet through.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"

class PAGEDATAHANDLER_INTERFACE;
struct KZUIELEMENT;
struct KZUISPREADSHEET;
struct KZUISPREADSHEET_PAGE;
struct MENUKIT_MENU_STACK;

constexpr int32_t SPREADSHEET_TABLE_SIZE = 12;
constexpr int32_t SPREADSHEET_INTERFACES_PER_STYLE = 12;
// The element callbacks the sheets' elements raise.
constexpr string_crc SPREADSHEET_CALLBACK_FILTER_NEXT = 0x8a53a69fu;
constexpr string_crc SPREADSHEET_CALLBACK_FILTER_PREVIOUS = 0xac0b7198u;
constexpr string_crc SPREADSHEET_CALLBACK_REFRESH = 0xacf290dcu;
// The notifications a sheet's layout hears.
constexpr string_crc SPREADSHEET_EVENT_SELECTION = 0x4812cd74u;
constexpr string_crc SPREADSHEET_EVENT_PAGE = 0x27c02aacu;
constexpr string_crc SPREADSHEET_EVENT_PAGE_SECOND = 0xa024609au;

// Builds the page-data handler of a page kind (by its "DataType").
using SPREADSHEET_HANDLER_FACTORY = PAGEDATAHANDLER_INTERFACE* (*)(KZUISPREADSHEET_PAGE* page);
// Registers a page kind's handler; false when the kind list is full.
bool Spreadsheet_RegisterHandlerKind(string_crc kind, SPREADSHEET_HANDLER_FACTORY factory);
void Spreadsheet_ForgetHandlerKinds();

// Hands the UI its pools and interfaces, links the element callback and
// empties the table (a second start keeps the pools of the live sheets).
void Spreadsheet_InitModule();
void Spreadsheet_ShutdownModule();

KZUISPREADSHEET* Spreadsheet_GetActiveSpreadsheet();
// Name 0: the active sheet.
KZUISPREADSHEET* Spreadsheet_FindByName(string_crc name);
int Spreadsheet_IsRegistered(string_crc name);
string_crc Spreadsheet_GetName(const KZUISPREADSHEET* sheet);
int32_t Spreadsheet_GetActiveIndex();
void Spreadsheet_SetActive(string_crc name, bool is_active);
bool Spreadsheet_GetActive(string_crc name);
bool Spreadsheet_GetActiveByName(string_crc name);
// The active sheet's selected row (through the row map); -1 without one.
int32_t Spreadsheet_GetSelectedRow();
void Spreadsheet_SetSelectedRow(int32_t row);
uint32_t Spreadsheet_GetNumPages(string_crc name);
bool Spreadsheet_AreAnyRowsVisible();
int32_t Spreadsheet_GetRowCount();
void* Spreadsheet_GetSelectedItem(string_crc kind);
void Spreadsheet_StartQuietTime();
// Whether the sheet takes input now (a dialog's own sheets while a dialog is
// up; else the active one).
int Spreadsheet_AcceptsInput(KZUISPREADSHEET* sheet);
// The pending selection or page notice of each sheet under the element.
void Spreadsheet_SendNotifications(KZUIELEMENT* element);

// Shows up to three sheets of one screen one at a time.
void MultiSpreadsheetHandler_Init(uint32_t active_index);
void MultiSpreadsheetHandler_Deinit();
void MultiSpreadsheetHandler_SetCurrentSpreadsheet(int32_t index);
void MultiSpreadsheetHandler_SetWrapEnabled(bool wrap);
void MultiSpreadsheetHandler_AppendSpreadsheet(KZUIELEMENT* element);
void MultiSpreadsheetHandler_NextSpreadsheet();
void MultiSpreadsheetHandler_PrevSpreadsheet();
int32_t MultiSpreadsheetHandler_GetCurrent();
