// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class ClientListPrinter;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;

// The list's pages as they will be printed, one at a time: a page is drawn only when it is
// shown, so the first page of a million clients shows as soon as the pages are counted. Page
// Up and Page Down turn the pages, Ctrl+Home and Ctrl+End go to the first and the last, Ctrl+
// and Ctrl- zoom. "Печать..." asks for the printer and ends the dialog accepted; the caller
// prints.
class ListPreviewDialog : public QDialog {
    Q_OBJECT

public:
    // pages is laid out here for printer's paper; both must outlive the dialog.
    ListPreviewDialog(ClientListPrinter& pages, QPrinter& printer, QWidget* parent = nullptr);
    ~ListPreviewDialog() override;

    int PageCount() const;
    // Counted from 0.
    int CurrentPage() const { return m_page; }
    void ShowPage(int page);
    // 1 is the paper's own size on the screen.
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    // How many times a page has been drawn since the dialog was made.
    int PagesDrawn() const { return m_pagesDrawn; }

private:
    class PageView;

    void ZoomBy(double factor);
    void OnPrint();
    void Redraw();

    ClientListPrinter& m_pages;
    QPrinter& m_printer;
    PageView* m_pView = nullptr;
    QScrollArea* m_pScroll = nullptr;
    QSpinBox* m_pPageBox = nullptr;
    QLabel* m_pPageCount = nullptr;
    QLabel* m_pZoomLabel = nullptr;
    int m_page = 0;
    double m_zoom = 1.0;
    int m_pagesDrawn = 0;
};
