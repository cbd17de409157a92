#pragma once
// The start-up window: opens the main window in the remembered language, or asks
// for one and can remember it in lang.dat.

#include <QWidget>

class QCheckBox;

namespace platform {
class RuntimeError;
}

// The warning shown when the language could not be stored in `path`, wholly in the
// chosen language: the common reasons in its words, any other in the system's.
QString AvertissementEchec(qint16 langue, const QString& path, const platform::RuntimeError& error);

class Langue : public QWidget {
    Q_OBJECT
public:
    // Deleted when closed. Its load runs when it is first shown, before anything is
    // drawn; when a language is remembered the load opens Form1 and closes the
    // chooser, so show() then leaves it hidden for good. Its controls exist from that
    // first show() on, when it does show.
    explicit Langue(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

private Q_SLOTS:
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();

private:
    void CreateControls();
    // True when it opened Form1 in the remembered language and closed the chooser.
    bool Form_Load();
    void Choisir(qint16 langue);

    bool SeSouvenir = false;
    bool m_loaded = false;

    QCheckBox* Check1 = nullptr;
};
