#pragma once

#include <QMargins>
#include <QWidget>

class QLabel;
class QPushButton;
class QScreen;
class QTreeWidget;
class QTreeWidgetItem;

namespace tentor {

// The guide ("Wegwijzer"): a small tool window that stays on top, with a
// fixed tree of questions and answers about using the program. The main
// window makes it once and from then on only hides and shows it, so the
// tree's expanded nodes, its selection and the window's position stay.
// OK, the close button and the close keystroke all just hide it.
class THelpForm : public QWidget {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);

    QTreeWidget* TreeView1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* StaticText1 = nullptr;

    void Button1Click();

    // Whether the tree cuts the node's text off where it shows it now; such a
    // node shows its full text as its tool tip.
    bool textIsCut(const QTreeWidgetItem* node) const;

    // Puts the window, with a frame of the given margins around it, in the
    // middle of screen's available area. The window system draws the frame
    // only once the window is shown, so the caller estimates it.
    void centreOn(const QScreen* screen, const QMargins& frame = {});
};

} // namespace tentor
