#pragma once

// The one way windows.h comes into Orvanta: without min/max macros and the rarely used parts.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// The lean windows.h leaves it out; it needs windows.h first.
#include <shellapi.h>
#endif
