// The Qt dialog driver: widgets made from control records, the user's input
// forwarded to the model, and the model's changes shown.
#include "desktop/qt_dialog_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QColor>
#include <QPalette>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "desktop/qt_canvas.h"
#include "desktop/qt_text.h"
#include "platform/device_context.h"
#include "ui/kit/dialog.h"
#include "ui/kit/frame_menus.h"
#include "ui/kit/property_sheet.h"

std::string ControlWidgetName(int id) { return "control-" + std::to_string(id); }

QImage ItemPictureImage(platform::DeviceContext& picture) {
    const int width = picture.Width(), height = picture.Height();
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The picture's pixels are 0x00RRGGBB row by row, as RGB32 keeps them.
    const std::vector<uint32_t> pixels = picture.CopyPixels();
    if (pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return image;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    return image;
}

double QtDialogDriver::ScaleFor(QWidget* parent) {
    QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

namespace {

// Dialog units to pixels: across by the text's stretch too, down by the
// screen's scale alone.
struct DialogScale {
    double x = 1, y = 1;
};

QRect Scaled(const UiRect& rect, DialogScale scale) {
    return QRect(static_cast<int>(rect.left * scale.x), static_cast<int>(rect.top * scale.y),
                 std::max(1, static_cast<int>(rect.Width() * scale.x)),
                 std::max(1, static_cast<int>(rect.Height() * scale.y)));
}

// The font a dialog's controls show their texts in: the dialog's own, made
// on the screen the models measure with (so that a message box sized to
// its text in that font shows it).
QFont DialogFont(const TDialog& dialog) { return QtFontOf(ScreenMetrics().MakeFont(dialog.Font())); }

// A control's text as shown: "&" marks the mnemonic and "&&" is an "&".
bool IsBorderPicture(const std::string& text);

QString ShownText(const std::string& text) {
    QString shown = ToQt(text), plain;
    for (int i = 0; i < shown.size(); ++i) {
        if (shown[i] == '&' && i + 1 < shown.size()) ++i;
        plain += shown[i];
    }
    return plain;
}

// A check box or radio button as tall as two lines or more shows its text
// over as many lines as it needs, broken at blanks, as a label wraps; one
// of one line keeps its text whole.
QString WrappedChoice(const QAbstractButton& button, const QString& text) {
    if (!qobject_cast<const QCheckBox*>(&button) && !qobject_cast<const QRadioButton*>(&button)) return text;
    const QFontMetrics metrics(button.font());
    if (button.height() < 2 * metrics.height()) return text;
    const QStyle& style = *button.style();
    const int room = button.width() - style.pixelMetric(QStyle::PM_IndicatorWidth) -
                     style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing) - 2;
    QStringList lines;
    QString line;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + ' ' + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(ShownText(FromQt(longer))) > room) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines.join('\n');
}

// The templates were drawn for a narrower font than the screen may show: a
// dialog is stretched across, as a whole so that its controls keep their
// places to each other, until the longest one-line text fits its control
// (at most by half again).
double TextStretch(const TDialog& dialog, const QFont& font, double scale, const QStyle& style) {
    const QFontMetrics metrics(font);
    const int indicator = style.pixelMetric(QStyle::PM_IndicatorWidth) + style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    double stretch = 1;
    for (const DialogControl& control : dialog.Controls()) {
        if (control.text.empty() || IsBorderPicture(control.text)) continue;
        int room = static_cast<int>(control.rect.Width() * scale);
        const int height = static_cast<int>(control.rect.Height() * scale);
        int extra = 0;
        switch (control.kind) {
            // A text of several lines wraps; one of one line must fit.
            case ControlKind::kStatic:
                if (height >= 2 * metrics.height()) continue;
                break;
            case ControlKind::kCheckBox:
            case ControlKind::kRadioButton:
                if (height >= 2 * metrics.height()) continue;
                extra = indicator + 4;
                break;
            case ControlKind::kButton:
            case ControlKind::kDefaultButton: extra = 8; break;
            case ControlKind::kGroupBox: extra = 16; break;
            default: continue;
        }
        if (room <= extra) continue;
        const int needed = metrics.horizontalAdvance(ShownText(control.text)) + extra;
        stretch = std::max(stretch, static_cast<double>(needed) / room);
    }
    return std::min(stretch, 1.5);
}

DialogScale ScaleOf(const TDialog& dialog, QWidget& window, double scale) {
    return DialogScale{scale * TextStretch(dialog, DialogFont(dialog), scale, *window.style()), scale};
}

// The icon a message box's kind asks for: its question or its warning
// picture, an error box the error's.
QStyle::StandardPixmap IconOf(const TDialog& dialog, const DialogControl& icon) {
    if (icon.text == "108") return QStyle::SP_MessageBoxQuestion;
    const std::string& name = dialog.TemplateName();
    if (name.size() >= 9 && QString::fromStdString(name.substr(0, 9)).compare("MSG_ERROR", Qt::CaseInsensitive) == 0)
        return QStyle::SP_MessageBoxCritical;
    return QStyle::SP_MessageBoxWarning;
}

// The rows of an owner-drawn list or combo box are the pictures the model
// drew; rows without one are drawn as text.
class PictureDelegate : public QStyledItemDelegate {
public:
    PictureDelegate(TDialog& dialog, int id, QObject* parent) : QStyledItemDelegate(parent), dialog_(dialog), id_(id) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        platform::DeviceContext* picture = dialog_.ItemPicture(id_, index.row());
        if (!picture) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        painter->setClipRect(option.rect);
        painter->drawImage(option.rect.topLeft(), ItemPictureImage(*picture));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        platform::DeviceContext* picture = dialog_.ItemPicture(id_, index.row());
        return picture ? QSize(picture->Width(), picture->Height()) : QStyledItemDelegate::sizeHint(option, index);
    }

private:
    TDialog& dialog_;
    int id_;
};

// The border buttons of the table options name their pictures in their
// captions ("TAB_BORDTOP_ADD": the top line, which a click adds; "_DEL":
// one that is on, which a click takes away): the button shows the picture.
bool IsBorderPicture(const std::string& text) { return text.rfind("TAB_BORD", 0) == 0; }

QIcon BorderPicture(const std::string& name, int side) {
    const std::string stem = name.substr(8, name.rfind('_') - 8);
    const bool on = name.size() > 4 && name.compare(name.size() - 4, 4, "_DEL") == 0;
    QPixmap picture(side, side);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const int m = 3, e = side - 4, c = side / 2;
    // The cells the lines go round, faint.
    painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
    painter.drawRect(m, m, e - m, e - m);
    painter.drawLine(c, m, c, e);
    painter.drawLine(m, c, e, c);
    painter.setPen(QPen(on ? QColor(0, 0, 0) : QColor(40, 40, 160), on ? 2 : 1));
    const bool all = stem == "ALL", outside = all || stem == "OUTSIDE", inside = all || stem == "INSIDE";
    if (outside || stem == "TOP") painter.drawLine(m, m, e, m);
    if (outside || stem == "BOT") painter.drawLine(m, e, e, e);
    if (outside || stem == "LEFT") painter.drawLine(m, m, m, e);
    if (outside || stem == "RIGHT") painter.drawLine(e, m, e, e);
    if (inside || stem == "VMID") painter.drawLine(c, m, c, e);
    if (inside || stem == "HMID") painter.drawLine(m, c, e, c);
    if (on) {
        // A line that is on: the click takes it away.
        painter.setPen(QPen(QColor(200, 0, 0), 2));
        painter.drawLine(side - 9, 2, side - 3, 8);
        painter.drawLine(side - 3, 2, side - 9, 8);
    }
    return QIcon(picture);
}

// A combo box whose closed field shows the picture of the selected item
// when the model draws its items.
class PictureComboBox : public QComboBox {
public:
    PictureComboBox(TDialog& dialog, int id, QWidget* parent) : QComboBox(parent), dialog_(dialog), id_(id) {
        setItemDelegate(new PictureDelegate(dialog, id, this));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        platform::DeviceContext* picture = dialog_.ItemPicture(id_, currentIndex());
        if (!picture) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        painter.setClipRect(field);
        painter.drawImage(field.topLeft(), ItemPictureImage(*picture));
    }

private:
    TDialog& dialog_;
    int id_;
};

// A list one strip high that its dialog draws whole (the column header
// above a preview): the dialog's picture, and clicks handed to it.
class PictureStrip : public QWidget {
public:
    PictureStrip(TDialog& dialog, int id, QWidget* parent, std::function<void(int, int)> click)
        : QWidget(parent), dialog_(dialog), id_(id), click_(std::move(click)) {}

    // The list under the strip has scrolled across by so many pixels: the
    // strip shows its picture shifted alike, and its clicks land where the
    // picture is.
    void SetOffset(int offset) {
        offset_ = offset;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (platform::DeviceContext* picture = dialog_.StripPictureAt(id_, width() + offset_, height()))
            painter.drawImage(-offset_, 0, ItemPictureImage(*picture));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const QPoint at = event->position().toPoint();
        click_(at.x() + offset_, at.y());
    }

private:
    TDialog& dialog_;
    int id_;
    std::function<void(int, int)> click_;
    int offset_ = 0;
};

// The QDialog of a model: Esc and the close box go to the model, which
// decides whether the dialog ends.
class ModelDialog : public QDialog {
public:
    using QDialog::QDialog;
    std::function<void()> onEscape;
    void reject() override {
        if (onEscape) onEscape();
    }
};

// The widgets of one dialog (or one page of a sheet) over a container: made
// from the control records, told of every change, and forwarding input.
class ControlsView : public DialogObserver {
public:
    ControlsView(TDialog& dialog, QWidget* container, DialogScale scale, int page,
                 std::vector<ShownDialog::Change>* changes, std::function<void()> afterInput)
        : dialog_(dialog), container_(container), scale_(scale), page_(page), changes_(changes),
          afterInput_(std::move(afterInput)) {}
    ~ControlsView() override { Detach(); }

    // The view shows the model no more (a modeless dialog that closes).
    void Detach() {
        if (!forgotten_ && dialog_.Observer() == this) dialog_.SetObserver(nullptr);
        forgotten_ = true;
    }
    // The model is gone: the view never touches it again.
    void Forget() { forgotten_ = true; }
    // What a Cancel button of the controls does instead of Esc (a wizard's
    // page cancels its sheet).
    void SetCancel(std::function<void()> cancel) { onCancel_ = std::move(cancel); }

    void Build() {
        // Labels share one id: the table's order tells them apart.
        std::vector<QWidget*> made;
        for (const DialogControl& control : dialog_.Controls()) made.push_back(Make(control));
        // Frames lie under what they frame.
        for (auto& [id, widget] : widgets_)
            if (qobject_cast<QGroupBox*>(widget)) widget->lower();
        // A strip that heads a list (a preview's column header) scrolls
        // across with it.
        for (auto& [id, widget] : widgets_) {
            auto* strip = dynamic_cast<PictureStrip*>(widget);
            if (!strip) continue;
            for (auto& [other, below] : widgets_) {
                auto* list = qobject_cast<QListWidget*>(below);
                if (!list || list->x() != strip->x() || std::abs(list->y() - strip->geometry().bottom()) > 4) continue;
                list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
                QObject::connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, strip,
                                 [strip](int value) { strip->SetOffset(value); });
            }
        }
        // A label's mnemonic moves to the control after it in the table, as
        // the window system's dialogs do; the label underlines it.
        const std::vector<DialogControl>& controls = dialog_.Controls();
        for (size_t i = 0; i < controls.size(); ++i) {
            auto* label = qobject_cast<QLabel*>(made[i]);
            if (!label || controls[i].kind != ControlKind::kStatic) continue;
            for (size_t next = i + 1; next < controls.size(); ++next) {
                const ControlKind kind = controls[next].kind;
                if (kind == ControlKind::kStatic || kind == ControlKind::kGroupBox || kind == ControlKind::kIcon) continue;
                label->setBuddy(made[next]);
                label->setText(ToQt(controls[i].text));
                // A label that marks the control's letter names it: it is
                // shown and hidden with it. A text without one (a
                // description beside a list) stands on its own.
                if (MnemonicOf(controls[i].text)) {
                    labelsOf_[made[next]].push_back(label);
                    labelShown_[label] = controls[i].visible;
                    label->setVisible(controls[i].visible && controls[next].visible);
                }
                break;
            }
        }
        dialog_.SetObserver(this);
    }

    // What the user typed into edits reaches the model before anything else
    // the user does, as one change per edit.
    void CommitEdits() {
        std::vector<int> order;
        order.swap(typed_);
        for (auto& [id, widget] : widgets_)
            if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
        for (int id : order) {
            Commit(id);
            if (dialog_.IsEnded()) return;
        }
    }

    // The edit's text to the model when it differs from the record.
    void Commit(int id) {
        if (!dialog_.HasControl(id) || dialog_.IsEnded() || dialog_.Control(id).readOnly) return;
        std::string typed;
        if (auto* edit = qobject_cast<QLineEdit*>(WidgetOf(id))) typed = FromQt(edit->text());
        else if (auto* lines = qobject_cast<QPlainTextEdit*>(WidgetOf(id))) typed = FromQt(lines->toPlainText());
        else return;
        if (typed != dialog_.Control(id).text) dialog_.TypeText(id, typed);
    }

    void ControlChanged(const TDialog&, const DialogControl& control, ControlAspect aspect) override {
        if (changes_) changes_->push_back(ShownDialog::Change{page_, control.id, aspect, control});
        Show(control, aspect);
    }

    QWidget* WidgetOf(int id) const {
        auto found = widgets_.find(id);
        return found == widgets_.end() ? nullptr : found->second;
    }

    // The first edit of the table that takes input has the focus when the
    // dialog opens, so that typing goes where the dialog asks first (the
    // estimation's specification).
    void FocusFirstEdit() {
        for (const DialogControl& control : dialog_.Controls()) {
            QWidget* widget = WidgetOf(control.id);
            if (!widget || (!qobject_cast<QLineEdit*>(widget) && !qobject_cast<QPlainTextEdit*>(widget))) continue;
            if (!control.enabled || !control.visible || control.readOnly) continue;
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }

private:
    QWidget* Make(const DialogControl& control) {
        QWidget* widget = nullptr;
        const int id = control.id;
        switch (control.kind) {
            case ControlKind::kStatic: {
                auto* label = new QLabel(container_);
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                if (control.textColour >= 0) {
                    QPalette palette = label->palette();
                    palette.setColor(QPalette::WindowText, QColor::fromRgb(static_cast<QRgb>(control.textColour)));
                    label->setPalette(palette);
                }
                widget = label;
                break;
            }
            case ControlKind::kIcon: {
                auto* icon = new QLabel(container_);
                icon->setPixmap(container_->style()->standardIcon(IconOf(dialog_, control)).pixmap(32, 32));
                widget = icon;
                break;
            }
            case ControlKind::kGroupBox: widget = new QGroupBox(container_); break;
            case ControlKind::kEdit: {
                if (control.multiline) {
                    auto* lines = new QPlainTextEdit(container_);
                    lines->setReadOnly(control.readOnly);
                    QObject::connect(lines, &QPlainTextEdit::textChanged, [this, id] {
                        if (std::find(typed_.begin(), typed_.end(), id) == typed_.end()) typed_.push_back(id);
                    });
                    widget = lines;
                    break;
                }
                auto* edit = new QLineEdit(container_);
                if (control.password) edit->setEchoMode(QLineEdit::Password);
                edit->setReadOnly(control.readOnly);
                QObject::connect(edit, &QLineEdit::editingFinished, [this] { Input([this] { CommitEdits(); }); });
                // Typing into another edit ends the edit before, as moving
                // the focus there would.
                QObject::connect(edit, &QLineEdit::textEdited, [this, id] {
                    if (std::find(typed_.begin(), typed_.end(), id) != typed_.end()) return;
                    std::vector<int> before;
                    before.swap(typed_);
                    for (int earlier : before) Commit(earlier);
                    typed_.push_back(id);
                });
                widget = edit;
                break;
            }
            case ControlKind::kButton:
            case ControlKind::kDefaultButton: {
                auto* button = new QPushButton(container_);
                button->setAutoDefault(false);
                button->setDefault(control.kind == ControlKind::kDefaultButton);
                QObject::connect(button, &QPushButton::clicked, [this, id] {
                    Input([this, id] {
                        if (id == kIdCancel && onCancel_) onCancel_();
                        else if (id == kIdCancel) dialog_.PressEscape();
                        else dialog_.Click(id);
                    });
                });
                widget = button;
                break;
            }
            case ControlKind::kCheckBox: {
                auto* box = new QCheckBox(container_);
                QObject::connect(box, &QCheckBox::clicked, [this, id] { Input([this, id] { dialog_.Click(id); }); });
                widget = box;
                break;
            }
            case ControlKind::kRadioButton: {
                auto* radio = new QRadioButton(container_);
                // The model keeps a group's one choice.
                radio->setAutoExclusive(false);
                QObject::connect(radio, &QRadioButton::clicked, [this, id] { Input([this, id] { dialog_.Click(id); }); });
                widget = radio;
                break;
            }
            case ControlKind::kComboBox: {
                auto* combo = new PictureComboBox(dialog_, id, container_);
                QObject::connect(combo, QOverload<int>::of(&QComboBox::activated),
                                 [this, id](int index) { Input([this, id, index] { dialog_.SelectValue(id, index); }); });
                widget = combo;
                break;
            }
            case ControlKind::kListBox: {
                if (dialog_.StripPicture(id)) {
                    widget = new PictureStrip(dialog_, id, container_, [this, id](int x, int y) {
                        Input([this, id, x, y] { dialog_.ClickStrip(id, x, y); });
                    });
                    break;
                }
                auto* list = new QListWidget(container_);
                list->setItemDelegate(new PictureDelegate(dialog_, id, list));
                QObject::connect(list, &QListWidget::currentRowChanged,
                                 [this, id](int row) { Input([this, id, row] { dialog_.SelectValue(id, row); }); });
                widget = list;
                break;
            }
        }
        widget->setObjectName(QString::fromStdString(ControlWidgetName(id)));
        widgets_[id] = widget;
        for (ControlAspect aspect : {ControlAspect::kItems, ControlAspect::kText, ControlAspect::kValue,
                                     ControlAspect::kEnabled, ControlAspect::kVisible, ControlAspect::kTextLimit,
                                     ControlAspect::kLayout})
            Show(control, aspect);
        return widget;
    }

    // One input of the user: pending edits first (unless this is the edit
    // commit itself), then the call, then whatever the model's end asks.
    void Input(const std::function<void()>& call) {
        if (forgotten_ || dialog_.IsEnded()) return;
        if (!inCommit_) {
            inCommit_ = true;
            CommitEdits();
            inCommit_ = false;
        }
        if (!dialog_.IsEnded()) call();
        // Owner-drawn items may show other pictures now.
        if (!dialog_.IsEnded() && !forgotten_)
            for (auto& [id, widget] : widgets_) {
                if (auto* list = qobject_cast<QListWidget*>(widget)) list->viewport()->update();
                else if (qobject_cast<QComboBox*>(widget) || dynamic_cast<PictureStrip*>(widget)) widget->update();
            }
        if (afterInput_) afterInput_();
    }

    void Show(const DialogControl& control, ControlAspect aspect) {
        QWidget* widget = WidgetOf(control.id);
        if (!widget) return;
        if (dynamic_cast<PictureStrip*>(widget)) widget->update();
        QSignalBlocker quiet(widget);
        const QString text = ToQt(control.text);
        switch (aspect) {
            case ControlAspect::kText:
                if (auto* label = qobject_cast<QLabel*>(widget)) {
                    // Without a control to move to, a mnemonic is only shown.
                    if (control.kind != ControlKind::kIcon) label->setText(label->buddy() ? text : ShownText(control.text));
                } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                    if (edit->text() != text) edit->setText(text);
                } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
                    if (lines->toPlainText() != text) lines->setPlainText(text);
                } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                    ShowButtonText(*button, text);
                } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                    group->setTitle(text);
                } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                    ShowComboText(combo, control);
                }
                break;
            case ControlAspect::kValue:
                if (auto* check = qobject_cast<QCheckBox*>(widget)) check->setChecked(control.value != 0);
                else if (auto* radio = qobject_cast<QRadioButton*>(widget)) radio->setChecked(control.value != 0);
                else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                    combo->setCurrentIndex(control.value);
                    ShowComboText(combo, control);
                } else if (auto* list = qobject_cast<QListWidget*>(widget)) list->setCurrentRow(control.value);
                break;
            case ControlAspect::kEnabled: widget->setEnabled(control.enabled); break;
            case ControlAspect::kVisible: {
                // A label goes with the control it names: two controls a
                // dialog shows in turn at one place keep their labels apart.
                auto* label = qobject_cast<QLabel*>(widget);
                if (label && labelShown_.count(label)) {
                    labelShown_[label] = control.visible;
                    label->setVisible(control.visible && (!label->buddy() || !label->buddy()->isHidden()));
                    break;
                }
                widget->setVisible(control.visible);
                auto labels = labelsOf_.find(widget);
                if (labels != labelsOf_.end())
                    for (QLabel* named : labels->second) named->setVisible(labelShown_[named] && control.visible);
                break;
            }
            case ControlAspect::kItems:
                if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                    combo->clear();
                    for (const std::string& item : control.items) combo->addItem(ToQt(item));
                    combo->setCurrentIndex(control.value);
                    ShowComboText(combo, control);
                } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
                    list->clear();
                    for (const std::string& item : control.items) list->addItem(ToQt(item));
                    list->setCurrentRow(control.value);
                }
                break;
            case ControlAspect::kTextLimit:
                if (auto* edit = qobject_cast<QLineEdit*>(widget))
                    edit->setMaxLength(control.textLimit > 0 ? control.textLimit : 32767);
                break;
            case ControlAspect::kLayout: {
                QRect placed = Scaled(control.rect, scale_);
                // A combo box's template height holds its open list; shut,
                // it is one line, so that it covers nothing below it.
                if (auto* combo = qobject_cast<QComboBox*>(widget))
                    placed.setHeight(std::min(placed.height(), combo->sizeHint().height()));
                widget->setGeometry(placed);
                if (auto* button = qobject_cast<QAbstractButton*>(widget)) ShowButtonText(*button, ToQt(control.text));
                break;
            }
        }
    }

    // A drop-down list whose model names its choice by text (a font's face,
    // style and size) shows the item of that text; without a choice it
    // shows none.
    static void ShowComboText(QComboBox* combo, const DialogControl& control) {
        if (control.value >= 0) return;
        const int found = control.text.empty() ? -1 : combo->findText(ToQt(control.text));
        if (found >= 0) combo->setCurrentIndex(found);
        else if (combo->isEditable() && !control.text.empty()) combo->setEditText(ToQt(control.text));
        else combo->setCurrentIndex(-1);
    }

    // A button's text, or the picture it names.
    static void ShowButtonText(QAbstractButton& button, const QString& text) {
        const std::string name = FromQt(text);
        if (qobject_cast<QPushButton*>(&button) && IsBorderPicture(name)) {
            int side = std::min(button.width(), button.height()) - 6;
            if (side <= 12) side = 24;
            button.setText(QString());
            button.setIcon(BorderPicture(name, side));
            button.setIconSize(QSize(side, side));
            button.setToolTip(text);
            return;
        }
        button.setIcon(QIcon());
        button.setText(WrappedChoice(button, text));
    }

    TDialog& dialog_;
    QWidget* container_;
    DialogScale scale_;
    int page_;
    std::vector<ShownDialog::Change>* changes_;
    std::function<void()> afterInput_;
    std::map<int, QWidget*> widgets_;
    // The labels that name each control, and whether the model shows each.
    std::map<QWidget*, std::vector<QLabel*>> labelsOf_;
    std::map<QLabel*, bool> labelShown_;
    // The edits typed into since the last commit, in the order typed.
    std::vector<int> typed_;
    bool inCommit_ = false;
    bool forgotten_ = false;
    std::function<void()> onCancel_;
};

// The client size a dialog shows: the model's (its template's, or what the
// model made of it), grown for a control that starts inside it and reaches
// past its edge, so that no control is cut half-way. A control placed wholly
// outside is out of sight, as templates place the controls a dialog has no
// use for; it does not make the dialog taller.
QSize ClientSize(const TDialog& dialog, DialogScale scale) {
    int width = dialog.ClientWidth(), height = dialog.ClientHeight();
    if (width <= 0 || height <= 0)
        if (const DialogTemplate* found = FindDialogTemplate(dialog.TemplateName().c_str())) {
            width = found->clientWidth;
            height = found->clientHeight;
        }
    const bool sized = width > 0 && height > 0;
    for (const DialogControl& control : dialog.Controls()) {
        if (sized && (control.rect.left >= width || control.rect.top >= height)) continue;
        width = std::max(width, control.rect.right + 4);
        height = std::max(height, control.rect.bottom + 4);
    }
    return QSize(static_cast<int>(width * scale.x), static_cast<int>(height * scale.y));
}

// While a modal dialog asks, the pointer over it is an arrow, though the
// command that opened it shows the wait cursor; when it has closed, the
// window under it is drawn again at once, so that the work it asked for
// runs under a whole window and the wait cursor, not under the picture of
// the closed dialog.
class ModalRun {
public:
    explicit ModalRun(QWidget* parent) : parent_(parent) {
        if (QApplication::overrideCursor()) {
            QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
            arrow_ = true;
        }
    }
    ~ModalRun() {
        if (arrow_) QApplication::restoreOverrideCursor();
        if (parent_ && parent_->window()->isVisible()) parent_->window()->repaint();
    }
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

private:
    QPointer<QWidget> parent_;
    bool arrow_ = false;
};

void Announce(QDialog& shown, const std::string& name, const QtDialogDriver::ShownCallback& callback) {
    if (!callback) return;
    QTimer::singleShot(0, &shown, [&shown, name, callback] { callback(shown, name); });
}

void StartWindow(ModelDialog& window, ShownDialog& shown, const std::string& name, const std::string& caption) {
    shown.templateName = name;
    shown.caption = caption;
    window.setWindowTitle(ToQt(caption));
    // F1 finds the dialog's help page by its template.
    window.setProperty("ostrel-dialog", ToQt(name));
}

}  // namespace

int QtDialogDriver::RunDialog(TDialog& dialog, QWidget* parent) {
    dialog.Initialise();
    ModelDialog window(parent);
    window.setFont(DialogFont(dialog));
    const DialogScale scale = ScaleOf(dialog, window, ScaleFor(parent));
    ShownDialog shown;
    StartWindow(window, shown, dialog.TemplateName(), dialog.Caption());
    shown.pages.push_back(ShownDialog::Page{-1, dialog.Controls()});
    // By index, as the scripted driver keeps it: a dialog opened while this
    // one runs comes after it.
    transcript_.push_back(shown);
    const size_t entry = transcript_.size() - 1;
    std::vector<ShownDialog::Change> changes;
    window.setFixedSize(ClientSize(dialog, scale));
    auto finishIfEnded = [&window, &dialog] {
        if (dialog.IsEnded() && window.isVisible()) window.done(dialog.EndCode());
    };
    ControlsView view(dialog, &window, scale, -1, &changes, finishIfEnded);
    view.Build();
    window.onEscape = [&] {
        // What was typed reaches the model first, as for any other input.
        view.CommitEdits();
        if (!dialog.IsEnded()) dialog.PressEscape();
        finishIfEnded();
    };
    if (!dialog.IsEnded()) {
        view.FocusFirstEdit();
        ModalRun run(parent);
        Announce(window, dialog.TemplateName(), shown_);
        window.exec();
        window.hide();
    }
    // A dialog closed by the window system without the model's word ends
    // as Esc would end it.
    if (!dialog.IsEnded()) dialog.EndDialog(kIdCancel);
    dialog.SetObserver(nullptr);
    transcript_[entry].changes = std::move(changes);
    transcript_[entry].endCode = dialog.EndCode();
    return dialog.EndCode();
}

int QtDialogDriver::RunSheet(TPropertySheet& sheet, QWidget* parent) {
    sheet.Initialise();
    const double screenScale = ScaleFor(parent);
    ModelDialog window(parent);
    if (sheet.PageCount() > 0) window.setFont(DialogFont(*sheet.Page(0)));
    ShownDialog shown;
    StartWindow(window, shown, sheet.Caption(), sheet.Caption());
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget(&window);
    tabs->setObjectName("sheet-tabs");
    layout->addWidget(tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("OK", &window);
    ok->setObjectName(QString::fromStdString(ControlWidgetName(kIdOk)));
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", &window);
    cancel->setObjectName(QString::fromStdString(ControlWidgetName(kIdCancel)));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // Apply carries the pages' edits through without closing the sheet; it
    // is enabled while a page holds edits not yet applied.
    QPushButton* apply = nullptr;
    if (sheet.HasApplyButton() && !sheet.IsWizard()) {
        apply = new QPushButton("&Apply", &window);
        apply->setObjectName(QString::fromStdString(ControlWidgetName(kIdApply)));
        apply->setAutoDefault(false);
        apply->setEnabled(sheet.IsApplyEnabled());
        buttons->addWidget(apply);
    }
    layout->addLayout(buttons);

    // A wizard steps through its pages with their own buttons: no tabs, no
    // buttons of the sheet, and the caption of the page shown.
    const bool wizard = sheet.IsWizard();
    // Every page of a sheet stretches alike: the pages share its frame.
    DialogScale sheetScale{screenScale, screenScale};
    for (int index = 0; index < sheet.PageCount(); ++index)
        sheetScale.x = std::max(sheetScale.x, ScaleOf(*sheet.Page(index), window, screenScale).x);
    std::vector<std::unique_ptr<ControlsView>> views(sheet.PageCount());
    std::function<void(int)> showPage;
    std::function<void()> press;
    auto finishIfEnded = [&] {
        if (sheet.IsEnded()) {
            if (window.isVisible()) window.done(sheet.EndCode());
            return;
        }
        // Next and Back moved the model to another page: the view follows.
        const int active = sheet.ActivePageIndex();
        if (active >= 0 && active != tabs->currentIndex()) {
            showPage(active);
            QSignalBlocker quiet(tabs);
            tabs->setCurrentIndex(active);
        }
        if (wizard && sheet.ActivePage() && !sheet.ActivePage()->Caption().empty())
            window.setWindowTitle(ToQt(sheet.ActivePage()->Caption()));
        if (apply) apply->setEnabled(sheet.IsApplyEnabled());
    };
    QSize pageSize(0, 0);
    for (int index = 0; index < sheet.PageCount(); ++index) {
        auto* page = new QWidget;
        page->setObjectName(QString("page-%1").arg(index));
        tabs->addTab(page, ToQt(sheet.Page(index)->Caption()));
        pageSize = pageSize.expandedTo(ClientSize(*sheet.Page(index), sheetScale));
    }
    tabs->setMinimumSize(pageSize + QSize(8, 32));
    if (wizard) {
        tabs->tabBar()->hide();
        tabs->setDocumentMode(true);
        ok->hide();
        cancel->hide();
    }
    // A page is made (and observed) when it is first shown.
    showPage = [&](int index) {
        if (index < 0 || index >= sheet.PageCount() || views[index]) return;
        TPropertyPage* model = sheet.Page(index);
        shown.pages.push_back(ShownDialog::Page{index, model->Controls()});
        views[index] = std::make_unique<ControlsView>(*model, tabs->widget(index), sheetScale, index, &shown.changes,
                                                      finishIfEnded);
        if (wizard) views[index]->SetCancel([&] { press(); });
        views[index]->Build();
    };
    auto commitActive = [&] {
        const int active = sheet.ActivePageIndex();
        if (active >= 0 && views[active]) views[active]->CommitEdits();
    };
    showPage(sheet.ActivePageIndex());
    tabs->setCurrentIndex(std::max(0, sheet.ActivePageIndex()));
    finishIfEnded();
    QObject::connect(tabs, &QTabWidget::currentChanged, [&](int index) {
        if (index == sheet.ActivePageIndex() || sheet.IsEnded()) return;
        commitActive();
        if (!sheet.IsEnded() && sheet.SetActivePage(index)) showPage(index);
        // A page that cannot be left keeps the sheet where it is.
        QSignalBlocker quiet(tabs);
        if (!sheet.IsEnded()) tabs->setCurrentIndex(sheet.ActivePageIndex());
        finishIfEnded();
    });
    auto pressButton = [&](int id) {
        commitActive();
        if (!sheet.IsEnded()) sheet.PressButton(id);
        finishIfEnded();
    };
    press = [&] { pressButton(kIdCancel); };
    QObject::connect(ok, &QPushButton::clicked, [&] { pressButton(kIdOk); });
    QObject::connect(cancel, &QPushButton::clicked, [&] { pressButton(kIdCancel); });
    if (apply) QObject::connect(apply, &QPushButton::clicked, [&] { pressButton(kIdApply); });
    window.onEscape = [&] { pressButton(kIdCancel); };

    if (!sheet.IsEnded()) {
        const int active = sheet.ActivePageIndex();
        if (active >= 0 && active < static_cast<int>(views.size()) && views[active]) views[active]->FocusFirstEdit();
        ModalRun run(parent);
        Announce(window, shown.templateName, shown_);
        window.exec();
        window.hide();
    }
    if (!sheet.IsEnded()) sheet.PressButton(kIdCancel);
    views.clear();
    shown.endCode = sheet.EndCode();
    transcript_.push_back(std::move(shown));
    return sheet.EndCode();
}

// --- modeless dialogs ---------------------------------------------------------------------------

namespace {

// A modeless dialog's window: its view of the model lives as long as the
// window, and the window closes (and is deleted) when the model ends.
class ModelessDialog : public ModelDialog {
public:
    ModelessDialog(TDialog& dialog, QWidget* parent, std::function<void()> afterInput)
        : ModelDialog(parent), dialog_(&dialog), afterInput_(std::move(afterInput)) {
        setAttribute(Qt::WA_DeleteOnClose);
        setModal(false);
        setWindowTitle(ToQt(dialog.Caption()));
        setProperty("ostrel-dialog", ToQt(dialog.TemplateName()));
        setFont(DialogFont(dialog));
        const DialogScale scale = ScaleOf(dialog, *this, QtDialogDriver::ScaleFor(parent));
        setFixedSize(ClientSize(dialog, scale));
        view_ = std::make_unique<ControlsView>(dialog, this, scale, -1, nullptr, [this] { AfterInput(); });
        view_->Build();
        onEscape = [this] {
            if (!dialog_) return;
            view_->CommitEdits();
            if (dialog_ && !dialog_->IsEnded()) dialog_->PressEscape();
            AfterInput();
        };
    }
    TDialog* Model() const { return dialog_; }
    // The model is going: the window lets go of it and closes.
    void Forget() {
        view_->Forget();
        dialog_ = nullptr;
        Go();
    }

private:
    void AfterInput() {
        if (afterInput_) afterInput_();
        if (!dialog_ || !dialog_->IsEnded()) return;
        view_->Detach();
        dialog_ = nullptr;
        Go();
    }
    // Hidden at once and deleted later (a close would ask the model again).
    void Go() {
        hide();
        deleteLater();
    }

    TDialog* dialog_;
    std::function<void()> afterInput_;
    std::unique_ptr<ControlsView> view_;
};

}  // namespace

QDialog* QtDialogDriver::ShowModeless(TDialog& dialog, QWidget* parent, std::function<void()> afterInput) {
    if (!dialog.IsInitialised()) dialog.Initialise();
    if (dialog.IsEnded()) return nullptr;
    auto* window = new ModelessDialog(dialog, parent, std::move(afterInput));
    window->show();
    return window;
}

void QtDialogDriver::ForgetModeless(QDialog* window) {
    if (auto* modeless = dynamic_cast<ModelessDialog*>(window)) modeless->Forget();
}

TDialog* QtDialogDriver::ModelessModel(const QDialog* window) {
    auto* modeless = dynamic_cast<const ModelessDialog*>(window);
    return modeless ? modeless->Model() : nullptr;
}

// --- dialogs that stand while work runs -----------------------------------------------------

namespace {

std::map<const TDialog*, QPointer<QDialog>>& WorkingWindows() {
    static std::map<const TDialog*, QPointer<QDialog>> windows;
    return windows;
}

}  // namespace

const char* const kInputWhileWorking = "ostrel-input-while-working";

QDialog* QtDialogDriver::ShowWhileWorking(TDialog& dialog, QWidget* parent) {
    CloseWhileWorking(dialog);
    QDialog* window = ShowModeless(dialog, parent, nullptr);
    if (!window) return nullptr;
    // The pump of the work lets the user's input through to this window.
    window->setProperty(kInputWhileWorking, true);
    window->raise();
    window->repaint();
    WorkingWindows()[&dialog] = window;
    return window;
}

void QtDialogDriver::CloseWhileWorking(TDialog& dialog) {
    auto found = WorkingWindows().find(&dialog);
    if (found == WorkingWindows().end()) return;
    if (found->second) ForgetModeless(found->second.data());
    WorkingWindows().erase(found);
}

QDialog* QtDialogDriver::WorkingWindow(const TDialog& dialog) {
    auto found = WorkingWindows().find(&dialog);
    return found == WorkingWindows().end() ? nullptr : found->second.data();
}
