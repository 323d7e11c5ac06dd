#pragma once

#include "color.h"

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QStackedWidget;
class QAbstractButton;

namespace tentor {

class FlowLayout;

class TPageControl;

// One page of a TPageControl, with its tab.
class TTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TTabSheet(QWidget* parent = nullptr);

    // Appends this page as the last page of control (its display area becomes the parent).
    void setPageControl(TPageControl* control);
    TPageControl* pageControl() const { return control_; }

    void setTabVisible(bool visible);
    bool tabVisible() const { return tabVisible_; }
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setColor(TColor color);
    TColor color() const { return color_; }

private:
    friend class TPageControl;
    TPageControl* control_ = nullptr;
    bool tabVisible_ = true;
    QString caption_;
    TColor color_ = clBtnFace;
};

// A book of pages with tabs that wrap onto further rows. Only the active page
// shows. changed() is emitted only when the user picks another tab (mouse,
// Ctrl+Tab, Ctrl+Shift+Tab), never when code sets the active page.
class TPageControl : public QWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    TTabSheet* activePage() const { return active_; }
    void setActivePage(TTabSheet* page); // nullptr: no page active
    int pageCount() const { return int(pages_.size()); }
    TTabSheet* page(int index) const { return pages_.at(index); }
    void setMultiLine(bool multiLine);
    bool multiLine() const { return multiLine_; }

    // The tab strip (for tests and measuring).
    QWidget* tabStrip() const { return strip_; }
    QAbstractButton* tabButton(const TTabSheet* page) const;
    int tabRowCount() const; // rows of tabs at the current width

signals:
    void changed();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TTabSheet;
    void addPage(TTabSheet* page);
    void updateTab(TTabSheet* page);
    void userPicked(TTabSheet* page);
    void stepByKeyboard(int direction);
    void relayout();
    void checkTab(TTabSheet* page);

    QList<TTabSheet*> pages_;
    TTabSheet* active_ = nullptr;
    bool multiLine_ = false;
    QWidget* strip_ = nullptr;
    FlowLayout* flow_ = nullptr;
    QWidget* blank_ = nullptr;     // shown while no page is active
    bool relayoutPending_ = false; // tabs changed while hidden
    QButtonGroup* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
};

} // namespace tentor
