// The users' side of a game's start and end: the controllers, their pad
// feedback, the remembered user-slot players and stick histories, and the
// call-for-pass command that lives for one game.
#pragma once

// World start: every controller reset, feedback on, the per-user records
// cleared and the call-for-pass command created.
void ActionSupport_ResetUsers();
// World end: the call-for-pass command destroyed and every controller reset.
void ActionSupport_EndUsers();
