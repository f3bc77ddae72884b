#include "common/kzui/kzscripttypes.h"

#include <angelscript.h>

#include <deque>
#include <string>

#include "common/kzui/kzscriptstring.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuispreadsheet.h"
#include "common/kzui/pagedatahandler.h"
#include "common/kzui/spreadsheetregistry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// Texts scripts store into UI values must outlive the call: the values keep
// only a pointer. They are kept for the run (screens store few and short ones).
const kzwchar* KeepText(const SCRIPT_STRING& s) {
    static std::deque<std::u16string> kept;
    std::u16string wide;
    for (int32_t i = 0; i < s.length && s.text && s.text[i]; ++i)
        wide.push_back(static_cast<kzwchar>(static_cast<unsigned char>(s.text[i])));
    kept.push_back(std::move(wide));
    return kept.back().c_str();
}

// Script strings are returned in the engine's return location so that their
// chunk names the string the script holds.
void ReturnText(asIScriptGeneric* generic, const kzwchar* text) {
    auto* out = static_cast<SCRIPT_STRING*>(generic->GetAddressOfReturnLocation());
    *out = {nullptr, 0, 0};
    std::string narrow;
    for (; text && *text; ++text) narrow.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    ScriptString_Assign(out, narrow.c_str(), static_cast<int32_t>(narrow.size()));
}

// --- KZUIVALUE ---
void ValueConstruct(KZUIVALUE* self) { *self = KZUIVALUE{}; }
void ValueCopy(const KZUIVALUE& other, KZUIVALUE* self) { *self = other; }
void ValueDestruct(KZUIVALUE*) {}
KZUIVALUE& ValueAssign(KZUIVALUE* self, const KZUIVALUE& other) { return *self = other; }
float ValueFloat(const KZUIVALUE* v) { return v->GetFloat(); }
int ValueInt(const KZUIVALUE* v) { return v->GetInt(); }
bool ValueBool(const KZUIVALUE* v) { return v->GetBool(); }
uint32_t ValueCrc(const KZUIVALUE* v) { return v->GetStringCrc(); }
KZUIDATABASE* ValueDatabase(const KZUIVALUE* v) { return v->GetDatabase(); }
void ValueText(asIScriptGeneric* g) { ReturnText(g, static_cast<KZUIVALUE*>(g->GetObject())->GetText()); }
void ValueExpression(asIScriptGeneric* g) { ReturnText(g, static_cast<KZUIVALUE*>(g->GetObject())->GetExpression()); }
void ValueString(asIScriptGeneric* g) { ReturnText(g, static_cast<KZUIVALUE*>(g->GetObject())->GetString()); }

// --- KZUIDATABASE ---
KZUIVALUE Lookup(KZUIDATABASE* db, uint32_t key) {
    KZUIVALUE value;
    if (db) db->GetValue(key, &value);
    return value;
}
bool DbGetOut(KZUIDATABASE* db, uint32_t key, KZUIVALUE* out) { return db && db->GetValue(key, out); }
void DbGet(asIScriptGeneric* g) {
    KZUIVALUE value = Lookup(static_cast<KZUIDATABASE*>(g->GetObject()), g->GetArgDWord(0));
    g->SetReturnObject(&value);
}
float DbFloat(KZUIDATABASE* db, uint32_t key) { return Lookup(db, key).GetFloat(); }
int DbInt(KZUIDATABASE* db, uint32_t key) { return Lookup(db, key).GetInt(); }
bool DbBool(KZUIDATABASE* db, uint32_t key) { return Lookup(db, key).GetBool(); }
uint32_t DbCrc(KZUIDATABASE* db, uint32_t key) { return Lookup(db, key).GetStringCrc(); }
KZUIDATABASE* DbDatabase(KZUIDATABASE* db, uint32_t key) { return Lookup(db, key).GetDatabase(); }
void DbText(asIScriptGeneric* g) {
    ReturnText(g, Lookup(static_cast<KZUIDATABASE*>(g->GetObject()), g->GetArgDWord(0)).GetText());
}
void DbExpression(asIScriptGeneric* g) {
    ReturnText(g, Lookup(static_cast<KZUIDATABASE*>(g->GetObject()), g->GetArgDWord(0)).GetExpression());
}
void DbString(asIScriptGeneric* g) {
    ReturnText(g, Lookup(static_cast<KZUIDATABASE*>(g->GetObject()), g->GetArgDWord(0)).GetString());
}
bool Store(KZUIDATABASE* db, uint32_t key, const KZUIVALUE& value) { return db && db->SetValue(key, value); }
bool DbSet(KZUIDATABASE* db, uint32_t key, KZUIVALUE value) { return Store(db, key, value); }
bool DbSetFloat(KZUIDATABASE* db, uint32_t key, float v) { return Store(db, key, KZUIVALUE::Float(v)); }
bool DbSetInt(KZUIDATABASE* db, uint32_t key, int v) { return Store(db, key, KZUIVALUE::Int(v)); }
bool DbSetBool(KZUIDATABASE* db, uint32_t key, bool v) { return Store(db, key, KZUIVALUE::Int(v ? 1 : 0)); }
bool DbSetCrc(KZUIDATABASE* db, uint32_t key, uint32_t v) { return Store(db, key, KZUIVALUE::StringCrc(v)); }
bool DbSetDatabase(KZUIDATABASE* db, uint32_t key, KZUIDATABASE* v) { return Store(db, key, KZUIVALUE::Database(v)); }
bool DbSetText(KZUIDATABASE* db, uint32_t key, const SCRIPT_STRING& s) {
    return db && Store(db, key, KZUIVALUE::Text(KeepText(s)));
}
bool DbSetExpression(KZUIDATABASE* db, uint32_t key, const SCRIPT_STRING& s) {
    return db && Store(db, key, KZUIVALUE::Expression(KeepText(s)));
}
bool DbSetString(KZUIDATABASE* db, uint32_t key, const SCRIPT_STRING& s) {
    return db && Store(db, key, KZUIVALUE::String(KeepText(s)));
}

// --- KZUIELEMENT ---
KZUIDATABASE* ElValues(KZUIELEMENT* e) { return e ? e->values : nullptr; }
KZUIELEMENT* ElFirstChild(KZUIELEMENT* e) { return e ? e->first_child : nullptr; }
KZUIELEMENT* ElNext(KZUIELEMENT* e) { return e ? e->next : nullptr; }
KZUIELEMENT* ElPrevious(KZUIELEMENT* e) { return e ? e->previous : nullptr; }
KZUIELEMENT* ElParent(KZUIELEMENT* e) { return e ? e->parent : nullptr; }
uint32_t ElName(KZUIELEMENT* e) { return e ? e->name : 0; }
uint32_t ElBaseName(KZUIELEMENT* e) { return e ? e->base_name : 0; }
uint32_t ElType(KZUIELEMENT* e) { return e ? e->type : 0; }
KZUIELEMENT* ElFindChild(KZUIELEMENT* e, uint32_t name) { return e ? e->FindChild(name) : nullptr; }
KZUIELEMENT* ElFindAny(KZUIELEMENT* e, uint32_t name) { return e ? e->FindChildByAnyName(name) : nullptr; }
template <uint8_t FLAG>
bool ElEnable(KZUIELEMENT* e, bool on) {
    if (!e) return false;
    e->SetFlags(FLAG, on ? 1 : 0);
    return true;
}
KZUIELEMENT* CurrentRoot() { return KZUI_Get()->current_root; }
KZUIELEMENT* CurrentElement() { return KZUI_Get()->current_element; }

// --- spreadsheets: the live sheets of the data pages' table ---
void* ActiveSheet() { return Spreadsheet_GetActiveSpreadsheet(); }
void* SheetByName(uint32_t name) { return Spreadsheet_FindByName(name); }
void* SheetPage(void* sheet, uint32_t index) {
    return sheet ? static_cast<KZUISPREADSHEET*>(sheet)->GetPage(static_cast<int32_t>(index)) : nullptr;
}
void* SheetCurrentPage(void* sheet) { return sheet ? static_cast<KZUISPREADSHEET*>(sheet)->GetCurrentPage() : nullptr; }
uint32_t SheetCurrentPageIndex(void* sheet) {
    return sheet ? static_cast<uint32_t>(static_cast<KZUISPREADSHEET*>(sheet)->current_page) : 0u;
}
uint32_t SheetPageCount(void* sheet) {
    return sheet ? static_cast<uint32_t>(static_cast<KZUISPREADSHEET*>(sheet)->data.page_count) : 0u;
}
bool SheetSetCurrentPageIndex(void* sheet, uint32_t index) {
    if (!sheet || static_cast<int32_t>(index) < 0) return false;
    static_cast<KZUISPREADSHEET*>(sheet)->SetCurrentPageIndex(static_cast<int32_t>(index));
    return true;
}
uint32_t PageSelectedRow(void* page) {
    return page ? static_cast<uint32_t>(static_cast<KZUISPREADSHEET_PAGE*>(page)->selected_row) : 0u;
}
uint32_t PageSelectedColumn(void* page) {
    return page ? static_cast<uint32_t>(static_cast<KZUISPREADSHEET_PAGE*>(page)->selected_column) : 0u;
}
uint32_t PageCurrentRow(void* page) {
    const auto* p = static_cast<KZUISPREADSHEET_PAGE*>(page);
    return p ? static_cast<uint32_t>(p->MapRow(p->selected_row)) : 0u;
}
uint32_t PageDataType(void* page) { return page ? static_cast<KZUISPREADSHEET_PAGE*>(page)->data_type : 0u; }
void* PageRowData(void* page, uint32_t row) {
    const auto* p = static_cast<KZUISPREADSHEET_PAGE*>(page);
    return p && p->handler ? p->handler->GetRow(static_cast<int32_t>(row)) : nullptr;
}

// "void_ptr" to a handle or an int64: the pointer, trusted; anything else stays zero.
void VoidPtrConvert(asIScriptGeneric* g) {
    void* source = *static_cast<void**>(g->GetObject());
    void* destination = g->GetArgAddress(0);
    const int type = g->GetArgTypeId(0);
    asIScriptEngine* engine = g->GetEngine();
    const asITypeInfo* info = engine->GetTypeInfoById(type);
    const bool handle = (type & asTYPEID_OBJHANDLE) != 0 || (info && (info->GetFlags() & asOBJ_REF));
    if (!destination) return;
    if (handle || type == asTYPEID_INT64)
        *static_cast<void**>(destination) = source;
}

constexpr const char* kValue = "KZUIVALUE";
constexpr const char* kDatabase = "KZUIDATABASE";
constexpr const char* kElement = "KZUIELEMENT";

}  // namespace

int32_t Script_GetRandomNumber(int32_t lo, int32_t hi) {
    const uint32_t range = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u;
    if (range == 0) return lo;
    const auto r = static_cast<uint32_t>(KZRandom_Next(KZRandom_GetGlobal()));
    return static_cast<int32_t>(static_cast<uint32_t>(lo) + r % range);
}

__attribute__((no_sanitize("vptr"))) void ScriptTypes_Register(asIScriptEngine* engine) {
    ScriptString_Register(engine);

    engine->RegisterObjectType("void_ptr", sizeof(void*), asOBJ_VALUE | asOBJ_POD | asOBJ_APP_PRIMITIVE);
    engine->RegisterGlobalFunction("int GetRandomNumber( int, int )", asFUNCTION(Script_GetRandomNumber), asCALL_CDECL);

    engine->RegisterObjectType(kValue, sizeof(KZUIVALUE), asOBJ_VALUE | asOBJ_POD | asOBJ_APP_CLASS_CDAK | asOBJ_APP_CLASS_ALIGN8);
    engine->RegisterObjectType(kDatabase, 0, asOBJ_REF | asOBJ_NOCOUNT);
    engine->RegisterObjectType(kElement, 0, asOBJ_REF | asOBJ_NOCOUNT);
    engine->RegisterObjectType("KZUISPREADSHEET_PAGE", 0, asOBJ_REF | asOBJ_NOCOUNT);
    engine->RegisterObjectType("KZUISPREADSHEET", 0, asOBJ_REF | asOBJ_NOCOUNT);
    engine->RegisterObjectType("PLAYERDATA", 0, asOBJ_REF | asOBJ_NOCOUNT);
    engine->RegisterObjectType("TEAMDATA", 0, asOBJ_REF | asOBJ_NOCOUNT);
    engine->RegisterObjectMethod("void_ptr", "void opConv(?&out) const", asFUNCTION(VoidPtrConvert), asCALL_GENERIC);

    engine->RegisterObjectBehaviour(kValue, asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(ValueConstruct), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectBehaviour(kValue, asBEHAVE_CONSTRUCT, "void f(const KZUIVALUE &in)", asFUNCTION(ValueCopy),
                                    asCALL_CDECL_OBJLAST);
    engine->RegisterObjectBehaviour(kValue, asBEHAVE_DESTRUCT, "void f()", asFUNCTION(ValueDestruct), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod(kValue, "KZUIVALUE &opAssign(const KZUIVALUE &in)", asFUNCTION(ValueAssign),
                                 asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kValue, "float           GetFloat       () const", asFUNCTION(ValueFloat), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kValue, "int             GetInt         () const", asFUNCTION(ValueInt), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kValue, "bool            GetBool        () const", asFUNCTION(ValueBool), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kValue, "string_crc      GetStringCrc   () const", asFUNCTION(ValueCrc), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kValue, "KZUIDATABASE@   GetDatabase    () const", asFUNCTION(ValueDatabase), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kValue, "string          GetText        () const", asFUNCTION(ValueText), asCALL_GENERIC);
    engine->RegisterObjectMethod(kValue, "string          GetExpression  () const", asFUNCTION(ValueExpression), asCALL_GENERIC);
    engine->RegisterObjectMethod(kValue, "string          GetString      () const", asFUNCTION(ValueString), asCALL_GENERIC);

    engine->RegisterObjectMethod(kDatabase, "bool            Get            (string_crc, KZUIVALUE &out) const", asFUNCTION(DbGetOut), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "KZUIVALUE       Get            (string_crc) const", asFUNCTION(DbGet), asCALL_GENERIC);
    engine->RegisterObjectMethod(kDatabase, "float           GetFloat       (string_crc) const", asFUNCTION(DbFloat), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "int             GetInt         (string_crc) const", asFUNCTION(DbInt), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "bool            GetBool        (string_crc) const", asFUNCTION(DbBool), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "string_crc      GetStringCrc   (string_crc) const", asFUNCTION(DbCrc), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "KZUIDATABASE@   GetDatabase    (string_crc) const", asFUNCTION(DbDatabase), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "string          GetText        (string_crc) const", asFUNCTION(DbText), asCALL_GENERIC);
    engine->RegisterObjectMethod(kDatabase, "string          GetExpression  (string_crc) const", asFUNCTION(DbExpression), asCALL_GENERIC);
    engine->RegisterObjectMethod(kDatabase, "string          GetString      (string_crc) const", asFUNCTION(DbString), asCALL_GENERIC);
    engine->RegisterObjectMethod(kDatabase, "bool            Set            (string_crc, KZUIVALUE) const", asFUNCTION(DbSet), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "bool            Set            (string_crc, float        ) const", asFUNCTION(DbSetFloat), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "bool            SetFloat       (string_crc, float        ) const", asFUNCTION(DbSetFloat), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "bool            Set            (string_crc, int          ) const", asFUNCTION(DbSetInt), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "bool            SetInt         (string_crc, int          ) const", asFUNCTION(DbSetInt), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "bool            Set            (string_crc, bool         ) const", asFUNCTION(DbSetBool), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "bool            SetBool        (string_crc, bool         ) const", asFUNCTION(DbSetBool), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "bool            Set            (string_crc, string_crc   ) const", asFUNCTION(DbSetCrc), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "bool            SetStringCrc   (string_crc, string_crc   ) const", asFUNCTION(DbSetCrc), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "bool            Set            (string_crc, KZUIDATABASE@) const", asFUNCTION(DbSetDatabase), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "bool            SetDatabase    (string_crc, KZUIDATABASE@) const", asFUNCTION(DbSetDatabase), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "bool            SetText        (string_crc, string       ) const", asFUNCTION(DbSetText), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "bool            SetExpression  (string_crc, string       ) const", asFUNCTION(DbSetExpression), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kDatabase, "bool            SetString      (string_crc, string       ) const", asFUNCTION(DbSetString), asCALL_CDECL_OBJFIRST);

    engine->RegisterObjectMethod(kElement, "KZUIDATABASE@ GetValues    ()", asFUNCTION(ElValues), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kElement, "KZUIELEMENT@  GetFirstChild()", asFUNCTION(ElFirstChild), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kElement, "KZUIELEMENT@  GetNext      ()", asFUNCTION(ElNext), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kElement, "KZUIELEMENT@  GetPrev      ()", asFUNCTION(ElPrevious), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kElement, "KZUIELEMENT@  GetParent    ()", asFUNCTION(ElParent), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kElement, "string_crc    GetName      ()", asFUNCTION(ElName), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kElement, "string_crc    GetBaseName  ()", asFUNCTION(ElBaseName), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kElement, "string_crc    GetType      ()", asFUNCTION(ElType), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kElement, "KZUIELEMENT@  FindChild         (string_crc)", asFUNCTION(ElFindChild), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kElement, "KZUIELEMENT@  FindChildByAnyName(string_crc)", asFUNCTION(ElFindAny), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kElement, "bool  EnablePreDrawCallback       ( bool ) const", asFUNCTION(ElEnable<1>), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kElement, "bool  EnablePostDrawCallback      ( bool ) const", asFUNCTION(ElEnable<2>), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kElement, "bool  EnableUpdateCallback        ( bool ) const", asFUNCTION(ElEnable<4>), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kElement, "bool  EnableMenuPreDrawCallback   ( bool ) const", asFUNCTION(ElEnable<8>), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod(kElement, "bool  EnableMenuPostDrawCallback  ( bool ) const", asFUNCTION(ElEnable<16>), asCALL_CDECL_OBJFIRST);
    engine->RegisterGlobalFunction("KZUIELEMENT@ GetCurrentRoot()", asFUNCTION(CurrentRoot), asCALL_CDECL);
    engine->RegisterGlobalFunction("KZUIELEMENT@ GetCurrentElement()", asFUNCTION(CurrentElement), asCALL_CDECL);

    engine->RegisterObjectMethod("KZUISPREADSHEET_PAGE", "uint           GetSelectionRow                () const", asFUNCTION(PageSelectedRow), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("KZUISPREADSHEET_PAGE", "uint           GetSelectionColumn             () const", asFUNCTION(PageSelectedColumn), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("KZUISPREADSHEET_PAGE", "uint           GetCurrentRow                  () const", asFUNCTION(PageCurrentRow), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("KZUISPREADSHEET_PAGE", "string_crc     GetDataType                    () const", asFUNCTION(PageDataType), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("KZUISPREADSHEET_PAGE", "void_ptr       GetRowData                     ( uint RowIndex ) const", asFUNCTION(PageRowData), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("KZUISPREADSHEET", "KZUISPREADSHEET_PAGE@          GetPage             ( uint PageIndex ) const", asFUNCTION(SheetPage), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("KZUISPREADSHEET", "KZUISPREADSHEET_PAGE@          GetCurrentPage      () const", asFUNCTION(SheetCurrentPage), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("KZUISPREADSHEET", "uint                           GetCurrentPageIndex () const", asFUNCTION(SheetCurrentPageIndex), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("KZUISPREADSHEET", "bool                           SetCurrentPageIndex ( uint PageIndex ) const", asFUNCTION(SheetSetCurrentPageIndex), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("KZUISPREADSHEET", "uint                           GetNumPages         () const", asFUNCTION(SheetPageCount), asCALL_CDECL_OBJFIRST);
    engine->RegisterGlobalFunction("KZUISPREADSHEET@ GetActiveSpreadsheet()", asFUNCTION(ActiveSheet), asCALL_CDECL);
    engine->RegisterGlobalFunction("KZUISPREADSHEET@ GetSpreadsheetByName( string_crc )", asFUNCTION(SheetByName), asCALL_CDECL);
}
