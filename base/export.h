// What the office host's shared library (zk_host) offers the add-in libraries.  The host's code
// is built with hidden visibility: only declarations marked ZK_HOST_API are exported, and an
// add-in library exports only its entry points (ZK_ADDIN_ENTRY).
#pragma once

#define ZK_HOST_API __attribute__((visibility("default")))
#define ZK_ADDIN_ENTRY extern "C" __attribute__((visibility("default")))
