#pragma once

#include <QString>

namespace zt {

// The per-user "start with the desktop" entry: one command registered under the program's
// name. On Linux an XDG autostart file.
class Autostart {
public:
    virtual ~Autostart() = default;
    // The registered command, or empty when there is none.
    virtual QString read() const = 0;
    virtual bool write(const QString &command) = 0;
    virtual bool remove() = 0;
};

// ~/.config/autostart/<name>.desktop (or the given folder).
class XdgAutostart final : public Autostart {
public:
    explicit XdgAutostart(const QString &name, const QString &folder = QString());
    QString read() const override;
    bool write(const QString &command) override;
    bool remove() override;
    QString filePath() const { return m_path; }

private:
    QString m_name;
    QString m_path;
};

} // namespace zt
