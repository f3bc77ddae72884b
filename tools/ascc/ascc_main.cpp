// kz_ascc OUTPUT.iff SCRIPT.as...: compiles each script (its module is named
// by the file name without ".as") against the same types and native
// declarations the game registers, checks that the byte code loads into a
// second engine registered like the game's, and writes the modules as
// "KZANGELSCRIPT" resources into one package. Exit status 0 when written.
#include <angelscript.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/kzui/kzangelscriptresourcehandler.h"
#include "common/kzui/kzscripthost.h"
#include "common/kzui/kzscriptnatives.h"
#include "common/kzui/kzscripttypes.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresourcepackage.h"

// The script library is built without this program's type information, so
// the sanitizer cannot check the dynamic type of its objects.
#define SCRIPT_CALLS __attribute__((no_sanitize("vptr")))

namespace {

class BYTES final : public asIBinaryStream {
public:
    int Read(void* ptr, asUINT size) override {
        if (size > data.size() - position) return -1;
        std::memcpy(ptr, data.data() + position, size);
        position += size;
        return 0;
    }
    int Write(const void* ptr, asUINT size) override {
        data.append(static_cast<const char*>(ptr), size);
        return 0;
    }
    std::string data;
    size_t position = 0;
};

void Message(const asSMessageInfo* message, void*) {
    std::fputs(KZAngelScript_FormatMessage(*message).c_str(), stderr);
}

SCRIPT_CALLS asIScriptEngine* GameLikeEngine() {
    asIScriptEngine* engine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
    if (!engine) return nullptr;
    engine->SetMessageCallback(asFUNCTION(Message), nullptr, asCALL_CDECL);
    ScriptTypes_Register(engine);
    if (!Script_RegisterGlobalFunctions(engine)) {
        engine->ShutDownAndRelease();
        return nullptr;
    }
    return engine;
}

std::string ModuleName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".as") == 0) name.resize(name.size() - 3);
    return name;
}

// A module is found by its layout's name hash; a layout known only by its
// hash names its module file "0x" and eight hex digits, as the layout tool
// reads such names.
uint32_t ModuleHash(const std::string& name) {
    const bool hex = name.size() == 10 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X') &&
                     name.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
    return hex ? static_cast<uint32_t>(std::stoul(name.substr(2), nullptr, 16))
               : KZString_CrcNarrow(name.c_str(), KZSTRING_WHOLE_TEXT);
}

// The resource item: links to the name and the code, the code's size, then
// the name (zero-terminated, padded to 8) and the code, padded to 8 so the
// next module's item starts aligned in the section.
std::string Item(const std::string& name, const std::string& code) {
    const uint64_t name_at = 24;
    const uint64_t code_at = name_at + ((name.size() + 1 + 7) & ~size_t{7});
    std::string item((code_at + code.size() + 7) & ~uint64_t{7}, '\0');
    const uint64_t name_link = name_at - 0 + 1, code_link = code_at - 8 + 1;
    const auto size = static_cast<uint32_t>(code.size());
    std::memcpy(&item[0], &name_link, 8);
    std::memcpy(&item[8], &code_link, 8);
    std::memcpy(&item[16], &size, 4);
    std::memcpy(&item[name_at], name.data(), name.size());
    std::memcpy(&item[code_at], code.data(), code.size());
    return item;
}

SCRIPT_CALLS bool Compile(asIScriptEngine* engine, const std::string& name, const std::string& source, std::string* code) {
    asIScriptModule* module = engine->GetModule(name.c_str(), asGM_ALWAYS_CREATE);
    if (module->AddScriptSection(name.c_str(), source.data(), source.size()) < 0 || module->Build() < 0) return false;
    BYTES bytes;
    if (module->SaveByteCode(&bytes, true) < 0) return false;
    *code = bytes.data;
    return true;
}

SCRIPT_CALLS bool LoadsInTheGame(asIScriptEngine* game, const std::string& name, const std::string& code) {
    BYTES bytes;
    bytes.data = code;
    asIScriptModule* module = game->GetModule(name.c_str(), asGM_ALWAYS_CREATE);
    return module->LoadByteCode(&bytes) >= 0;
}

}  // namespace

SCRIPT_CALLS int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kz_ascc OUTPUT.iff SCRIPT.as...\n");
        return 2;
    }
    asIScriptEngine* compiler = GameLikeEngine();
    asIScriptEngine* game = GameLikeEngine();
    if (!compiler || !game) {
        std::fprintf(stderr, "kz_ascc: the script engine does not start\n");
        return 1;
    }
    constexpr string_crc kDram = KZRESOURCE_SECTION::DRAM;
    KZPACKAGEWRITER_PACKAGE package{{{kDram, kDram, 16, false}}, {}};
    int status = 0;
    for (int i = 2; i < argc && status == 0; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string name = ModuleName(argv[i]);
        std::string code;
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "kz_ascc: cannot read %s\n", argv[i]);
            status = 1;
        } else if (!Compile(compiler, name, source, &code)) {
            std::fprintf(stderr, "kz_ascc: %s does not compile\n", argv[i]);
            status = 1;
        } else if (!LoadsInTheGame(game, name, code)) {
            std::fprintf(stderr, "kz_ascc: %s does not load into the game's engine\n", argv[i]);
            status = 1;
        } else {
            package.records.push_back({ModuleHash(name),
                                       KZANGELSCRIPT_RESOURCE_TYPE, {Item(name, code)}});
        }
    }
    compiler->ShutDownAndRelease();
    game->ShutDownAndRelease();
    if (status) return status;
    std::string bytes;
    if (!KZPackageWriter_Write(package, &bytes)) {
        std::fprintf(stderr, "kz_ascc: the package does not fit the format\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "kz_ascc: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %zu modules, %zu bytes\n", argv[1], package.records.size(), bytes.size());
    return 0;
}
