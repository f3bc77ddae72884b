// Test support of the web-service layer: a request manager whose content
// service points at the loopback HTTPS test server, trusted through its test CA.
#pragma once

#include <string>

#include "kzlibrary/kzonline/kzonlineservice.h"
#include "platform/http/plat_http.h"
#include "platform/http/plat_http_testing.h"
#include "platform/sysinfo/plat_test_environment.h"

namespace kzonline_testing {

using plat::http::testing::Pattern;

inline KZRESULT AddContentService(KZONLINE_SERVICE_MANAGER* manager, const std::string& uri) {
    KZFIELDLIST description;
    KZRESULT ignored;
    description.SetInt32(&ignored, KZONLINE_SERVICE_NAME, KZONLINE_SERVICE_CDN_DOWNLOAD);
    description.SetInt32(&ignored, KZONLINE_PROTOCOL, KZONLINE_PROTOCOL_HTTPS);
    description.SetInt32(&ignored, KZONLINE_PACKET_FORMAT, KZONLINE_PACKET_FORMAT_RAW);
    description.SetString(&ignored, KZONLINE_URI, uri.c_str());
    return manager->AddService(&description);
}

// One server for a whole test suite (certificates take a moment to make); a
// fresh manager and a trusted test CA for every test.
class CONTENT_SITE {
public:
    static plat::http::testing::HTTPS_TEST_SERVER* server;

    static void StartServer() {
        server = new plat::http::testing::HTTPS_TEST_SERVER();
        server->Put("a.bin", Pattern(1000));
        server->Put("movies/clip one.bin", Pattern(300));
    }
    static void StopServer() {
        delete server;
        server = nullptr;
    }

    CONTENT_SITE() {
        environment.Set(plat::http::kCaFileVariable, server->ca_file.c_str());
        AddContentService(&manager, server->base_url);
        server->ForgetLines();
    }

    plat::ScopedEnvironment environment;
    KZONLINE_SERVICE_MANAGER manager;
};

inline plat::http::testing::HTTPS_TEST_SERVER* CONTENT_SITE::server = nullptr;

}  // namespace kzonline_testing
