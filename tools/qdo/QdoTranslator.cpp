// SPDX-License-Identifier: GPL-3.0-or-later
#include "QdoTranslator.h"

#include <QByteArray>
#include <QString>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

// Keeps the loaded Qt translators in one list that lasts between calls and looks texts up in it.
// QdoTranslationLoad appends to the list; QdoTranslationFind asks its translators in load order
// and hands over the first text found.
std::vector<std::unique_ptr<QTranslator>>& Translators() {
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) bool QdoTranslationLoad(const char* path) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromUtf8(path))) {
        return false;
    }
    // Added only once loaded, so a failed load leaves the list as it was.
    Translators().push_back(std::move(translator));
    return true;
}

__attribute__((visibility("default"))) bool
QdoTranslationFind(const char* context, const char* text, int count,
                   void (*take)(const char* utf8, std::size_t size, void* data), void* data) {
    for (const auto& translator : Translators()) {
        const QString found = translator->translate(context, text, nullptr, count);
        if (!found.isEmpty()) {
            // Owns the bytes take is given; they go when this block ends, so take must copy what
            // it keeps.
            const QByteArray utf8 = found.toUtf8();
            take(utf8.constData(), static_cast<std::size_t>(utf8.size()), data);
            return true;
        }
    }
    return false;
}
}
