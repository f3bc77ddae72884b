// Feature codes: named tunable values with defaults compiled into the program.
// Each is a static object whose constructor registers its default in one
// global field list, keyed by the name hash; code reads the value from that
// list. Overrides come from the development debug file, from the login reply
// and from the cached copy of those overrides; after each application every
// registered feature code is told through OnValueChanged.
//
// Everything here runs on the main thread: static construction, module
// initialisation, the login completion that applies overrides and the readers.
#pragma once

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/fieldlist/kzfieldlist.h"

class KZHEAPINTERFACE;

// The key of the shared feature-code heap in the boot registry.
constexpr string_crc KZFEATURECODES_HEAP_KEY = KZStringCrcConst("KZFeatureCodes_Preinit_GetHeap");
// The development overrides file: read only through the development device.
constexpr const char* KZFEATURECODES_DEBUG_FILE = "DEBUG:kzfeaturecodes.dbg";
constexpr int32_t KZFEATURECODES_DEBUG_FILE_LIMIT = 1024;
// The cached override list, in the wire form.
constexpr const char* KZFEATURECODES_CACHE_FILE = "PLS:fc.bin";

class KZFEATURECODE_INSTANCE : public KZBASECLASS {
    KZ_CLASS("KZFEATURECODE_INSTANCE", KZBASECLASS)

    KZFEATURECODE_INSTANCE();
    ~KZFEATURECODE_INSTANCE() override;
    KZFEATURECODE_INSTANCE(const KZFEATURECODE_INSTANCE&) = delete;
    KZFEATURECODE_INSTANCE& operator=(const KZFEATURECODE_INSTANCE&) = delete;

    // Called after every application of overrides.
    virtual void OnValueChanged();

    // Register the default unless the name is taken (the first default wins
    // and this instance then stays out of the ring, never notified).
    void ConstructBool(string_crc name, int32_t value);
    void ConstructFloat(string_crc name, float value);
    // A STRINGCRC value.
    void ConstructInt32(string_crc name, uint32_t value);
    void ConstructInt64(string_crc name, uint64_t value);
    void ConstructSignedInt64(string_crc name, int64_t value);
    void ConstructDateTime(string_crc name, const int64_t* value);
    void ConstructString(string_crc name, const char* value);

    bool IsLinked() const { return next != this; }
    void Unlink();

    KZFEATURECODE_INSTANCE* previous;
    KZFEATURECODE_INSTANCE* next;

private:
    // Links the instance when the name was free and registration is open.
    template <class SETTER>
    void Register(string_crc name, SETTER set_default);
};

// The global feature-code object: the values list (the object serves as the
// list) and the ring of registered instances.
class KZFEATURECODES : public KZFIELDLIST {
public:
    class INIT : public KZLIBRARY::INIT_FUNCTION {
        KZ_CLASS("KZFEATURECODES::INIT", KZLIBRARY::INIT_FUNCTION)
        void Init() override;
    };
    class UPDATE : public KZLIBRARY::UPDATE_FUNCTION {
        KZ_CLASS("KZFEATURECODES::UPDATE", KZLIBRARY::UPDATE_FUNCTION)
        void Update() override;
    };

    KZFEATURECODES();
    ~KZFEATURECODES();

    // Element 0 of each override item becomes element 0 of the feature code of
    // the same name and type; unknown names are reported on "DEBUG". Then every
    // instance is notified.
    void ApplyOverrides(const KZFIELDLIST_READ_ONLY* overrides);
    // Reads and applies the development overrides file; a missing, unreadable
    // or oversized file changes nothing and notifies nobody.
    void ReadDebugFile();
    // Applies overrides written as debug-file text (at most the file's limit).
    void ApplyDebugText(const char* text, int32_t length);
    // Calls OnValueChanged of every instance in registration order.
    void NotifyAll();
    // Asks the update function to read the debug file again.
    void RequestReload() { reload_requested = true; }

    bool IsRegistrationOpen() const { return registration_open; }
    // Closes registration and dumps the list (what INIT does after reading the file).
    void CloseRegistration() { registration_open = false; }

    KZFEATURECODE_INSTANCE ring;
    bool registration_open = true;
    bool reload_requested = false;
    UPDATE update;
    INIT init;
};

// A boolean feature code registered under its name with a default, for
// switches that need nothing but their value.
class KZFEATURECODE_SWITCH : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_SWITCH", KZFEATURECODE_INSTANCE)
public:
    KZFEATURECODE_SWITCH(string_crc name, int32_t default_value) { ConstructBool(name, default_value); }
};

// The global object, built on first use.
KZFEATURECODES* KZFeatureCode_GetList();
// Whether the boolean feature code of that name is on (false when unknown).
bool KZFeatureCode_IsOn(string_crc name);
// The heap the values live on, shared by every module of the process.
KZHEAPINTERFACE* KZFeatureCodes_GetHeap();
// The same heap: feature codes allocate from it during static initialisation.
inline KZHEAPINTERFACE* KZFeatureCodes_GetPreinitHeap() { return KZFeatureCodes_GetHeap(); }

// Debug-file value parsers.
int64_t KZFeatureCode_ParseInteger(const char* text);
// Hexadecimal digits (either case) up to the first other character, signed.
int64_t KZFeatureCode_ParseHex(const char* text, int sign);
float KZFeatureCode_ParseFloat(const char* text);
KZFIELDLIST_ADDRESS KZFeatureCode_ParseAddress(const char* text);

// Reads the cached overrides (wire form) and applies them; FILE_NOT_FOUND,
// INVALID_PACKET and the like when there is nothing sound to apply.
KZRESULT* KZFeatureCodes_ApplyCachedOverrides(KZRESULT* result, const char* path = KZFEATURECODES_CACHE_FILE);
// Stores the override list as the cache for the next start.
KZRESULT* KZFeatureCodes_WriteCachedOverrides(KZRESULT* result, const KZFIELDLIST* overrides,
                                              const char* path = KZFEATURECODES_CACHE_FILE);
