#pragma once

#include <QTreeView>

class CQuendoDoc;
class ClientListModel;
class ClientTable;
class QItemSelection;

// The one view of the document: the client list in five columns. The rows' selected marks and
// the list's selection are the same thing, kept in step both ways.
class CQuendoView : public QTreeView {
    Q_OBJECT

public:
    explicit CQuendoView(CQuendoDoc& document, QWidget* parent = nullptr);
    ~CQuendoView() override;

    CQuendoDoc* GetDocument() const { return &m_document; }
    ClientTable& GetListCtrl() const;
    ClientListModel& Model() const { return *m_pModel; }

    // After every New and every Open: a fresh document gets the five empty columns; the rows a
    // load has just put in stay.
    void OnInitialUpdate();
    void OnColumnClick(int column);

private:
    void ApplyColumnWidths();
    void OnTableSelectionChanged(int first, int last);
    void OnUserSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

    CQuendoDoc& m_document;
    ClientListModel* m_pModel;
    bool m_bSyncingSelection = false;
};
