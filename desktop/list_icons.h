// The pictures of object lists: one small icon a bitmap name of the list
// pane (ListIconName), drawn once and kept.
#pragma once

#include <QIcon>

// The icon of a list bitmap ("SERIES_BM", "EQ_BM", ...); an empty name has
// none.
QIcon ListIcon(const char* bitmapName);
