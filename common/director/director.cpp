#include "common/director/director.h"

namespace {

int32_t g_handler_count = 0;
int32_t g_init_count = 0;
bool g_started = false;
bool g_background_tasks = false;

}  // namespace

void Director_RegisterHandlers() { ++g_handler_count; }
void Director_InitModule() { ++g_init_count; }
// Starting needs the director's own start-up first: a start without it stays off.
void Director_Start() { g_started = g_init_count > 0; }
bool Director_IsStarted() { return g_started; }
void Director_StartBackgroundTasks() { g_background_tasks = true; }

void Director_Reset() {
    g_handler_count = 0;
    g_init_count = 0;
    g_started = false;
    g_background_tasks = false;
}
