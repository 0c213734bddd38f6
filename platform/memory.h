// Memory hints to the operating system.
#pragma once

// Asks for the program's zero-initialised statics (the record tables, tens of
// megabytes) to be backed by large pages: reading or first writing them then
// costs a few page faults instead of thousands. Only a hint; nothing changes
// where it is not supported.
void largestaticpages();
