#include "core/ui/PlaceholderField.h"

#include <QEvent>
#include <QFocusEvent>
#include <QMetaObject>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace zt {

namespace {

void selectAll(QWidget *field)
{
    QMetaObject::invokeMethod(field, "selectAll", Qt::DirectConnection);
}

class PlaceholderSelector final : public QObject {
public:
    PlaceholderSelector(QWidget *field, const QString &placeholder)
        : QObject(field)
        , m_placeholder(placeholder)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        auto *field = static_cast<QWidget *>(watched);
        if (FieldText(field) != m_placeholder)
            return false;
        selectAll(field);
        // A click places the cursor after the focus arrives; select once the click is handled.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
            QTimer::singleShot(0, field, [field, text = m_placeholder] {
                if (field->hasFocus() && FieldText(field) == text)
                    selectAll(field);
            });
        }
        return false;
    }

private:
    QString m_placeholder;
};

} // namespace

QString FieldText(const QWidget *field)
{
    // Asked by property, so the field may be any widget that holds a text: a plain or rich text
    // edit ("plainText") or a one-line edit ("text").
    for (const char *name : {"plainText", "text"}) {
        const QVariant value = field->property(name);
        if (value.isValid())
            return value.toString();
    }
    return QString();
}

void SelectPlaceholderOnFocus(QWidget *field, const QString &placeholder)
{
    field->installEventFilter(new PlaceholderSelector(field, placeholder));
}

} // namespace zt
