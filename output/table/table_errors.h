// The error codes that the table operations raise.
#pragma once

constexpr int kErrorTableNotValidIndex = 132;
constexpr int kErrorTableNoCells = 200;
constexpr int kErrorTableMessage = 998;
