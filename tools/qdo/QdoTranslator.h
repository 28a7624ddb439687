// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// The part of qdo that needs Qt: its translations, read by QTranslator. It is a module of its
// own, loaded only for a language other than Russian: linked into qdo, Qt Core and the libraries
// it needs would add some 2 ms to the start of every command.
extern "C" {

// Loads a compiled translation file; false when it cannot be read.
bool QdoTranslationLoad(const char* path);
// The translation of text under context (for count, the form that goes with it; -1 for none),
// handed to take as UTF-8 while the call lasts; false when there is none.
bool QdoTranslationFind(const char* context, const char* text, int count,
                        void (*take)(const char* utf8, std::size_t size, void* data), void* data);
}

using QdoTranslationLoadFunction = decltype(&QdoTranslationLoad);
using QdoTranslationFindFunction = decltype(&QdoTranslationFind);
