// ObjectClassInfo, the descriptor of an object class: its view and
// procedure words, button bar, menu resource, settings references and
// single-object file extension. Descriptors live from start-up to exit.
#pragma once

struct KeywordEntry;
class ButtonBar;

struct ObjectClassInfo {
    // The view and procedure words with their codes; null for none.
    const KeywordEntry* keywords = nullptr;
    // Shown in the class's windows; the descriptor owns it.
    ButtonBar* buttonBar = nullptr;
    int resourceNumber = 810;
    // Two per-class settings of the settings object; the second is the
    // "Warn" option of the kind of window the class opens.
    int* referenceOne = nullptr;
    int* referenceTwo = nullptr;
    // The single-object file extension with its dot, at most 4 characters.
    char fileExtension[5] = {};
};

// The descriptor of plain named objects: no words, no button bar, resource
// 810, no extension.
const ObjectClassInfo& BaseClassInfo();
// The descriptor of classes whose only procedure is SET (code 220).
const ObjectClassInfo& SetOnlyClassInfo();
