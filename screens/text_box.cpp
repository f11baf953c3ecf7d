#include "screens/text_box.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/form.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::screens {

namespace {

// Set while a box's cut entry waits to be told, so that the keys of one burst are told once.
constexpr const char* kTellingCutProperty = "kvTellingCut";

// The caption of the label standing for the control (its buddy), without its access key and
// colon; "" for none.
QString BuddyCaption(const QWidget& control) {
    const QWidget* window = control.window();
    if (!window) return {};
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() != &control) continue;
        QString caption = label->text().remove('&').trimmed();
        while (caption.endsWith(':')) caption.chop(1);
        return caption.trimmed();
    }
    return {};
}

// The name the user knows the field by: its variable's description, else the caption of its
// label, else its tag or name (a control's name means nothing to the user).
std::string FieldShownName(const QLineEdit& box) {
    const QWidget* control = &box;
    if (auto* combo = qobject_cast<const QComboBox*>(box.parentWidget())) control = combo;
    if (const QString caption = BuddyCaption(*control); !caption.isEmpty())
        return caption.toStdString();
    QString name = Form::tagOf(control);
    if (name.isEmpty()) name = control->objectName();
    std::string shown = name.toStdString();
    bool described = false;
    vb::SkipFailure("name the field of a cut entry", [&] {
        if (!store::ProgramDatabase || shown.empty()) return;
        const vb::Variant desc = store::ProgramDatabase->Scalar(
            "SELECT \"Desc\" FROM Variable WHERE Name = ?", {vb::Variant(shown)});
        described = !desc.isNull() && !desc.toString().empty();
        if (described) shown = desc.toString();
    });
    if (described) return shown;
    const QString caption = BuddyCaption(*control);
    return caption.isEmpty() ? shown : caption.toStdString();
}

// Tells, once the key or the paste is over, that the box left out what went beyond its length.
void TellCut(QLineEdit* box) {
    if (box->property(kTellingCutProperty).toBool()) return;
    box->setProperty(kTellingCutProperty, true);
    QTimer::singleShot(0, box, [box] {
        vb::SkipFailure("tell a cut entry", [&] {
            const std::string most = vb::Format(static_cast<double>(box->maxLength()), "#,##0");
            sys::MsgBox(FieldShownName(*box) + " takes at most " + most +
                            " characters: what was typed or pasted beyond them was left out, "
                            "and the box keeps its first " +
                            most + ".",
                        sys::Buttons::OK, sys::Icon::Exclamation);
        });
        box->setProperty(kTellingCutProperty, false);
    });
}

// Tells a key the full box left out; a key its validator refused leaves room in the box, and only
// a full box drops text.
void TellEntryCut(QLineEdit* box) {
    if (box->text().size() >= box->maxLength()) TellCut(box);
}

// The characters the box takes in place of its selection.
qsizetype RoomLeft(const QLineEdit& box) {
    return box.maxLength() - (box.text().size() - box.selectedText().size());
}

// The first `room` units of the text, one fewer where they would end inside a character that
// takes two (an emoji), which cut in half would be stored as "?".
QString CutOnCharacter(const QString& text, qsizetype room) {
    room = std::clamp<qsizetype>(room, 0, text.size());
    if (room > 0 && room < text.size() && text.at(room - 1).isHighSurrogate() &&
        text.at(room).isLowSurrogate())
        --room;
    return text.left(room);
}

// Puts the text into the box in place of its selection, cut to the room left first, and tells
// the cut. False, having done nothing, when the text fits: the toolkit then puts it in as usual.
// Because the toolkit inserts a text longer than the room a character at a time, copying what
// fits again at each, such a paste into an empty box took time growing with the square of the
// box's length.
bool InsertCut(QLineEdit* box, const QString& text) {
    if (!box->inputMask().isEmpty() || text.size() <= RoomLeft(*box)) return false;
    box->insert(CutOnCharacter(text, RoomLeft(*box)));
    TellCut(box);
    return true;
}

// Pastes the clipboard's text into the box as its paste command does, cut to the room left.
void PasteCut(QLineEdit* box, QClipboard::Mode mode) {
    if (!InsertCut(box, QApplication::clipboard()->text(mode))) box->paste();
}

// Cuts to the box's room each text the user puts into it: the paste keys, Paste on the box's
// menu, a middle click pasting the selection and a drop from elsewhere. A key typed goes in as
// the toolkit puts it, a character being no longer than the room.
class PasteRoom : public QObject {
  public:
    explicit PasteRoom(QLineEdit* box) : QObject(box), box_(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (box_->isReadOnly()) return false;
        // The combo box of an edit line is watched for its keys only.
        if (watched != box_)
            return event->type() == QEvent::KeyPress && pasteKeys(*static_cast<QKeyEvent*>(event));
        switch (event->type()) {
            case QEvent::KeyPress:
                return pasteKeys(*static_cast<QKeyEvent*>(event));
            case QEvent::ContextMenu:
                return openMenu(*static_cast<QContextMenuEvent*>(event));
            case QEvent::MouseButtonRelease:
                return middleClick(*static_cast<QMouseEvent*>(event));
            case QEvent::Drop:
                return drop(*static_cast<QDropEvent*>(event));
            default:
                return false;
        }
    }

  private:
    // True when the key pasted a text cut to the room; false for any other key, which goes on.
    bool pasteKeys(const QKeyEvent& key) const {
        if (!key.matches(QKeySequence::Paste)) return false;
        // Ctrl+Shift+Insert pastes the selection where the platform keeps one.
        const bool selection = key.key() == Qt::Key_Insert &&
                               key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QApplication::clipboard()->supportsSelection();
        return InsertCut(box_, QApplication::clipboard()->text(selection ? QClipboard::Selection
                                                                         : QClipboard::Clipboard));
    }
    // The box's own menu, with its Paste cut to the room.
    bool openMenu(const QContextMenuEvent& click) const {
        QMenu* menu = box_->createStandardContextMenu();
        if (!menu) return false;
        for (QAction* action : menu->actions()) {
            // The toolkit names its menu's Paste by the words it shows, before the keys.
            if (action->text().section('\t', 0, 0) != QLineEdit::tr("&Paste")) continue;
            QObject::disconnect(action, nullptr, box_, nullptr);
            QObject::connect(action, &QAction::triggered, box_,
                             [box = box_] { PasteCut(box, QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(click.globalPos());
        return true;
    }
    // The selection a middle click pastes goes in at the cursor, the box's own selection dropped.
    bool middleClick(const QMouseEvent& click) const {
        if (click.button() != Qt::MiddleButton || !QApplication::clipboard()->supportsSelection())
            return false;
        const QString text = QApplication::clipboard()->text(QClipboard::Selection);
        if (text.size() <= box_->maxLength() - box_->text().size()) return false;
        box_->deselect();
        return InsertCut(box_, text);
    }
    // A drop from elsewhere goes in where it is dropped, beside what the box holds.
    bool drop(QDropEvent& dropped) const {
        const QString text = dropped.mimeData() ? dropped.mimeData()->text() : QString();
        if (dropped.source() == box_ || text.isNull() ||
            text.size() <= box_->maxLength() - box_->text().size())
            return false;
        box_->setCursorPosition(box_->cursorPositionAt(dropped.position().toPoint()));
        dropped.acceptProposedAction();
        return InsertCut(box_, text);
    }

    QLineEdit* box_;
};

}  // namespace

void HoldWholeText(QLineEdit* box) {
    if (box) box->setMaxLength(std::numeric_limits<int>::max());
}

void HoldFieldText(QLineEdit* box) {
    if (!box) return;
    box->setMaxLength(store::kLongestBoxText);
    QObject::connect(box, &QLineEdit::inputRejected, box, [box] { TellEntryCut(box); });
    auto* room = new PasteRoom(box);
    box->installEventFilter(room);
    // An editable combo box hands its keys to its edit line past the line's filters.
    if (auto* combo = qobject_cast<QComboBox*>(box->parentWidget());
        combo && combo->lineEdit() == box)
        combo->installEventFilter(room);
}

}  // namespace kv::screens
