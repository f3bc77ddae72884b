#include "common/userdata/userprofile.h"


#include "common/module/standin.h"

// Profiles have no records yet: nothing to create or bind (stand-ins until
// the user profiles are built).
void UserProfile_InitTable() { StandIn_NoteCall("UserProfile_InitTable"); }
void UserProfile_BindDefaults() { StandIn_NoteCall("UserProfile_BindDefaults"); }
