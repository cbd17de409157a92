#include "startup/Langue.h"

#include "about/AboutBox.h"
#include "catalogue/LanguageTexts.h"
#include "catalogue/Module1.h"
#include "catalogue/SystemReason.h"
#include "main_window/Form1.h"
#include "platform/RuntimeError.h"
#include "platform/controls/Placement.h"
#include "program_icon/ProgramIcon.h"
#include "startup/PreferenceFile.h"
#include "widgets/Form.h"
#include "widgets/GraphicalButton.h"
#include "widgets/Named.h"
#include "widgets/SystemColors.h"
#include "widgets/Twips.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include <optional>

using namespace Module1;
using widgets::Named;
using widgets::Place;

namespace {

QLabel* CaptionLabel(QWidget* parent, const char* name, const QString& caption, int systemColor)
{
    auto* label = Named(new QLabel(caption, parent), name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widgets::SetSystemBackColor(label, systemColor);
    return label;
}

QPushButton* LanguageButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = Named(new widgets::GraphicalButton(caption, parent), name);
    widgets::SetBackColor(button, QColor(AboutBox::LightBlue));
    // Enter chooses the language of the button that has the focus.
    button->setAutoDefault(true);
    return button;
}

// A thin rule between two points of the client area, in twips: a pixel thick.
void Rule(QWidget* parent, const char* name, int x1, int y1, int x2, int y2)
{
    auto* line = Named(new QFrame(parent), name);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    const bool across = y1 == y2;
    line->setFrameShape(across ? QFrame::HLine : QFrame::VLine);
    Place(line, x1, y1, across ? x2 - x1 : widgets::TwipsPerPixel, across ? widgets::TwipsPerPixel : y2 - y1);
}

// The picture box: the program's icon, with a dotted frame while it has the focus so
// the keyboard user sees where the focus went.
class PictureBox : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

bool IsRule(const QAccessibleInterface* control)
{
    const auto* frame = control ? qobject_cast<const QFrame*>(control->object()) : nullptr;
    return frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

// A screen reader hears a dialog that asks, not a bare panel, and nothing of the rules,
// which only divide the window.
class LangueAccessible : public QAccessibleWidget {
public:
    explicit LangueAccessible(QWidget* langue) : QAccessibleWidget(langue, QAccessible::Dialog) {}

    int childCount() const override { return int(Controls().size()); }
    QAccessibleInterface* child(int index) const override { return Controls().value(index); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return int(Controls().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> Controls() const
    {
        QList<QAccessibleInterface*> controls;
        for (int i = 0, count = QAccessibleWidget::childCount(); i < count; ++i)
            if (QAccessibleInterface* control = QAccessibleWidget::child(i); control && !IsRule(control))
                controls << control;
        return controls;
    }
};

QAccessibleInterface* LangueFactory(const QString&, QObject* object)
{
    auto* langue = qobject_cast<Langue*>(object);
    return langue ? new LangueAccessible(langue) : nullptr;
}

// The language could not be stored: say so once, in the language just chosen, over
// the main window that opened all the same.
void AvertirEchec(QWidget* owner, qint16 langue, const QString& path, const platform::RuntimeError& error)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quillmark"),
                                AvertissementEchec(langue, path, error), QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("AvertissementLangue"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->show();
}

} // namespace

QString AvertissementEchec(qint16 langue, const QString& path, const platform::RuntimeError& error)
{
    // Every failure of a file carries its errno, which the program words in the language.
    // The chooser's own captions are in both languages at once; what it says after the
    // choice is in the language chosen.
    return QString::fromUtf8(TextesDe(langue).langueAvertissement).arg(path, SystemReason(error, langue));
}

Langue::Langue(QWidget* parent) : QWidget(parent)
{
    // Before anything asks what the window is.
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(&LangueFactory), true);
    // The icon comes with the controls, when the chooser really shows.
    widgets::SetUpForm(this, "Langue",
                       Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Welcome to Quillmark v0.1"));
    widgets::SetSystemBackColor(this, widgets::TitleBarText);

    // Client area 5040 x 2955 twips at 6240, 3810 on the screen.
    Place(this, 6240, 3810, 5040, 2955);
    setFixedSize(size());
    platform::KeepOnScreen(this);
}

void Langue::CreateControls()
{
    // With the rest of the controls: only a chooser that shows needs it.
    setWindowIcon(ProgramIcon());

    QPushButton* Command1 = LanguageButton(this, "Command1", QStringLiteral("&Francais"));
    Place(Command1, 960, 480, 3015, 615);
    QPushButton* Command2 = LanguageButton(this, "Command2", QStringLiteral("&English"));
    Place(Command2, 960, 1320, 3015, 615);

    Check1 = Named(new QCheckBox(this), "Check1");
    widgets::SetBackColor(Check1, QColor(Qt::white));
    Place(Check1, 840, 2400, 255, 255);

    QLabel* Label1 = CaptionLabel(this, "Label1", QStringLiteral("Se souvenir de la langue la prochaine fois/"),
                                  widgets::TitleBarText);
    Place(Label1, 1200, 2400, 3375, 255);
    QLabel* Label2 = CaptionLabel(this, "Label2", QStringLiteral("Remember language next time"), widgets::TitleBarText);
    Place(Label2, 1200, 2640, 2895, 255);
    QLabel* Label3 = CaptionLabel(this, "Label3", QStringLiteral("-- Program made by Dorvan --"), widgets::HighlightText);
    Place(Label3, 1440, 120, 2175, 255);

    QLabel* Picture1 = Named(new PictureBox(this), "Picture1");
    Picture1->setAccessibleName(QStringLiteral("Quillmark"));
    widgets::SetSystemBackColor(Picture1, widgets::TitleBarText);
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setPixmap(ProgramIcon().pixmap(QSize(16, 16)));
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Place(Picture1, 120, 2520, 255, 255);

    Rule(this, "Line1", 0, 2280, 5040, 2280);
    Rule(this, "Line2", 600, 2280, 600, 3000);

    // A screen reader names the box by the two caption lines beside it.
    Label1->setBuddy(Check1);
    Label2->setBuddy(Check1);
    Check1->setAccessibleName(Label1->text() + QLatin1Char(' ') + Label2->text());

    // Label1 lies over the 15 twips it shares with Label2.
    Label1->raise();

    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Check1);
    setTabOrder(Check1, Picture1);
    Command1->setFocus();

    connect(Check1, &QCheckBox::toggled, this, &Langue::Check1_Click);
    connect(Command1, &QPushButton::clicked, this, &Langue::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Langue::Command2_Click);
}

void Langue::setVisible(bool visible)
{
    if (visible && !m_loaded) {
        m_loaded = true;
        if (Form_Load())
            return; // handed over to Form1 before anything was drawn
        // Built only now that the chooser will show: with a language remembered they
        // would be made and thrown away unseen, on the way to the main window.
        CreateControls();
    }
    QWidget::setVisible(visible);
}

bool Langue::Form_Load()
{
    try {
        LangueActive = LireLangue();
    } catch (const platform::RuntimeError&) {
        // A lang.dat that cannot be created, read or understood remembers nothing:
        // ask, and leave the file as it is.
        return false;
    }
    if (LangueActive == 0)
        return false;
    (new Form1)->show();
    close();
    return true;
}

void Langue::Check1_Click()
{
    SeSouvenir = Check1->checkState() == Qt::Checked;
}

void Langue::Command1_Click()
{
    Choisir(Francais);
}

void Langue::Command2_Click()
{
    Choisir(Anglais);
}

void Langue::Choisir(qint16 langue)
{
    LangueActive = langue;
    QString path;
    std::optional<platform::RuntimeError> failure;
    if (SeSouvenir) {
        path = CheminFichierLangue();
        try {
            EcrireLangue(path, langue);
        } catch (const platform::RuntimeError& error) {
            failure = error;
        }
    }
    auto* form = new Form1;
    form->show();
    if (failure)
        AvertirEchec(form, langue, path, *failure);
    close();
}
