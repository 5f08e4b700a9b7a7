#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zt {

// One page of the events manager: a header bar over the page's own controls. Each page is its
// own class, so that a page can grow without touching the others.
class TManagerFrame : public QWidget {
    Q_OBJECT
public:
    TManagerFrame(const char *name, const QString &header, QWidget *parent = nullptr);

    QLabel *pHeader;

    // Grid lines in the page's lists (the GridLines setting).
    virtual void setGridLines(bool) { }

protected:
    // The page's controls go here, under the header.
    QVBoxLayout *body() const { return m_body; }
    // A command of the page's tool bar: icon and caption, never a default button.
    QToolButton *toolButton(const char *name, const QString &caption, const QIcon &icon);
    // The footer line under a list.
    QLabel *footer();

private:
    QVBoxLayout *m_body;
};

} // namespace zt
