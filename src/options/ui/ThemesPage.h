#pragma once

#include <QWidget>

namespace zt {

struct TOptions;

// The options page that lists the themes and applies one.
class TfraOptions7 : public QWidget {
    Q_OBJECT
public:
    explicit TfraOptions7(QWidget *parent = nullptr);
    void load(const TOptions &o);
    void collect(TOptions &o);
    void setGridLines(bool on);
};

} // namespace zt
