// SPDX-License-Identifier: GPL-3.0-or-later
// The save commands: the unsaved-changes question, Save in the list's format, and Save As with the
// format chosen, for which the list is converted first.
#include "document/QuendoDoc.h"

#include "Resource.h"
#include "document/ClientSteps.h"
#include "document/FileErrors.h"

bool CQuendoDoc::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    const QString question = tr("Сохранить изменения в «%1»?").arg(GetTitle());
    switch (m_user.AskYesNoCancel(question)) {
    case DocumentUser::Answer::Yes:
        return OnFileSave();
    case DocumentUser::Answer::No:
        return true;
    case DocumentUser::Answer::Cancel:
        break;
    }
    return false;
}

bool CQuendoDoc::DoSave(const QString& path) {
    QString name = path;
    bool converted = false;
    if (name.isEmpty()) {
        const QString suggested = m_pathName.isEmpty() ? GetTitle() + kFileExtension : m_pathName;
        const SaveFileChoice choice = m_user.GetSaveFileName(suggested, m_table.Format());
        name = choice.path;
        if (name.isEmpty()) {
            return false;
        }
        if (!name.endsWith(kFileExtension, Qt::CaseInsensitive)) {
            name += kFileExtension;
        }
        // The other format is the list converted first, as a step of its own; a list that does
        // not fit is refused whole, and nothing is cut to make it fit.
        const ClientFormat before = m_table.Format();
        if (const auto refusal = ConvertFormat(choice.format)) {
            ShowSaveError(name, ConversionRefusalText(*refusal, choice.format));
            return false;
        }
        converted = m_table.Format() != before;
    }
    const SaveResult result = WriteFile(name);
    if (result != SaveResult::Saved && converted) {
        DropConversion();
    }
    switch (result) {
    case SaveResult::Saved:
        break;
    case SaveResult::SaveAsInstead:
        return DoSave(QString());
    case SaveResult::NotSaved:
        return false;
    }
    SetPathName(name);
    SetModifiedFlag(false);
    return true;
}

void CQuendoDoc::DropConversion() {
    const int top = m_undoStack.index() - 1;
    // A history cleared for memory may have taken the step with it; the list then stays converted.
    if (top < 0 || dynamic_cast<const ConversionStep*>(m_undoStack.command(top)) == nullptr) {
        return;
    }
    auto* step = const_cast<QUndoCommand*>(m_undoStack.command(top));
    step->undo();
    // An obsolete step leaves the history when it is undone, so nothing is left to redo; the
    // undo itself has been done above.
    step->setObsolete(true);
    m_undoStack.undo();
    emit HistoryStepped();
}

bool CQuendoDoc::OnFileSave() {
    return DoSave(m_pathName);
}

bool CQuendoDoc::OnFileSaveAs() {
    return DoSave(QString());
}
