// Shared set-up of the desktop tests: Qt's application object on the
// offscreen platform, a user who types and clicks into a shown QDialog with
// QTest what a scripted answer gives, and the comparison of two dialog
// records.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include <string>

#include "ui/kit/frontend.h"

namespace desktoptest {

// Made on first use with QT_QPA_PLATFORM=offscreen (unless set otherwise);
// it lives until the process ends.
QApplication& QtApp();

// Does in the shown dialog, through QTest's clicks and key presses, what
// the answer's inputs and button say: an edit is clicked, its text selected
// and typed over; a combo box's item is picked from its popup; a page of a
// sheet is chosen by its tab; the button is clicked (Cancel is Esc).
void PlayAnswer(QDialog& shown, const ScriptedAnswer& answer);

// Expects two records to hold the same template, caption, pages, changes
// and end code (whether an answer was scripted aside).
void ExpectSameRecord(const ShownDialog& scripted, const ShownDialog& shown);


}  // namespace desktoptest
