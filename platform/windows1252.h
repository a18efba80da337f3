// Case mapping and code-page facts of the single-byte Windows-1252 text that
// the system keeps internally (stand-ins for CharUpperA, CharLowerA, GetACP).
#pragma once

namespace platform {

// Upper and lower case of one byte of Windows-1252; bytes without a
// single-byte case partner are returned unchanged.
unsigned char CharUpperByte(unsigned char c);
unsigned char CharLowerByte(unsigned char c);

// The ANSI code page of the system: always 1252.
inline int GetACP() { return 1252; }

}  // namespace platform
