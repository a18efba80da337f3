// Comparison of character strings without regard to case.
#pragma once

// Compares at most n characters of a and b, folding ASCII letters to one
// case; stops at the first NUL. Negative, 0 or positive as a sorts before,
// with or after b.
int CompareNoCase(const char* a, const char* b, int n);
