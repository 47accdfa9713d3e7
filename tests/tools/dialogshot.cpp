// Renders the error dialog over a plain main window into a PNG, the way the
// host shows it: the plugin loaded with QPluginLoader, error 691 reported
// with its catalog key. Writes docs/dialog.png unless told otherwise.
//
//   dialogshot [--language en] [--code 691] [--message IDS_ERROR_691]
//              [--failed-diagnose] [--dialog-only] [OUT.png]
//
// The logical DPI comes from the platform (QT_FONT_DPI=144 for 150 %).
#include "Change.h"
#include "ErrorHandleUIDefines.h"
#include "ExtendDialog.h"
#include "IErrorHandleUIService.h"
#include "IUIPlugin.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPluginLoader>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// What the dial-up manager shows behind the dialog: enough to place it.
void fillMainWindow(QMainWindow* window)
{
    window->setWindowTitle(QStringLiteral("Dial-up Connections"));
    auto* central = new QWidget(window);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(
        new QLabel(QStringLiteral("Choose a connection and press Connect."), central));
    auto* list = new QListWidget(central);
    list->addItem(QStringLiteral("Office (dial-up)"));
    list->addItem(QStringLiteral("Home ISP (PPPoE)"));
    list->setCurrentRow(0);
    layout->addWidget(list);
    window->setCentralWidget(central);
    window->statusBar()->showMessage(QStringLiteral("Connecting to Office (dial-up)..."));
    // Grows with the fonts, as the real host's window would at 125 or 150 %.
    const qreal scale = window->logicalDpiY() / 96.0;
    window->resize(qRound(560 * scale), qRound(340 * scale));
}

// The offscreen platform draws no window frames: a one-pixel border and a
// soft shadow set the dialog off from the window behind it.
QImage compose(QWidget* window, QWidget* dialog)
{
    const QPixmap back = window->grab();
    const QPixmap front = dialog->grab();
    QImage image(back.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, back);
    painter.fillRect(
        image.rect(), QColor(0, 0, 0, 40)); // window-modal: the window behind is inactive

    const QRect where(dialog->geometry().topLeft() - window->geometry().topLeft(), dialog->size());
    for (int i = 4; i > 0; --i)
        painter.fillRect(where.adjusted(-i + 2, -i + 2, i + 2, i + 2), QColor(0, 0, 0, 18));
    painter.drawPixmap(where.topLeft(), front);
    painter.setPen(dialog->palette().color(QPalette::Shadow));
    painter.drawRect(where.adjusted(-1, -1, 0, 0));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("CORE_PLUGIN_LIBRARY_PATH"))
        qputenv("CORE_PLUGIN_LIBRARY_PATH", EH_APP_DIR);
    QApplication app(argc, argv);
    // The window behind in the Windows desktop's 9-point user-interface font,
    // which the framed dialogs are laid out for.
    QFont font = QApplication::font();
    font.setPointSizeF(9.0);
    QApplication::setFont(font);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Renders the error dialog over a main window into a PNG."));
    parser.addHelpOption();
    const QCommandLineOption language(QStringLiteral("language"),
        QStringLiteral("Catalog language (default: en)."), QStringLiteral("lang"),
        QStringLiteral("en"));
    const QCommandLineOption code(QStringLiteral("code"),
        QStringLiteral("Error code reported (default: 691)."), QStringLiteral("n"),
        QStringLiteral("691"));
    const QCommandLineOption message(QStringLiteral("message"),
        QStringLiteral("Message or key (default: IDS_ERROR_691)."), QStringLiteral("text"),
        QStringLiteral("IDS_ERROR_691"));
    const QCommandLineOption dialogOnly(
        QStringLiteral("dialog-only"), QStringLiteral("The dialog alone, without the window."));
    const QCommandLineOption failedDiagnose(QStringLiteral("failed-diagnose"),
        QStringLiteral("Press Diagnose with no diagnostic tool configured first."));
    parser.addOptions({language, code, message, dialogOnly, failedDiagnose});
    parser.addPositionalArgument(
        QStringLiteral("out"), QStringLiteral("PNG to write (default: docs/dialog.png)."));
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    const QString out = positional.isEmpty() ? QStringLiteral(EH_SOURCE_DIR "/docs/dialog.png")
                                             : positional.first();
    bool codeOk = false;
    const int errorCode = parser.value(code).toInt(&codeOk);
    if (!codeOk || errorCode == 0) {
        err() << "dialogshot: --code needs a non-zero number\n";
        return 2;
    }

    Change::setLanguage(parser.value(language));

    QPluginLoader loader(QStringLiteral(EH_PLUGIN_PATH));
    auto* plugin = qobject_cast<IUIPlugin*>(loader.instance());
    if (!plugin) {
        err() << "dialogshot: " << loader.errorString() << '\n';
        return 1;
    }
    void* serviceObject = nullptr;
    if (!plugin->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI, &serviceObject)) {
        err() << "dialogshot: no error-handling service\n";
        return 1;
    }
    auto* service = qobject_cast<IErrorHandleUIService*>(static_cast<QObject*>(serviceObject));
    if (!service || !service->checkValid(errorCode, parser.value(message))) {
        err() << "dialogshot: the service refused the error\n";
        return 1;
    }

    QMainWindow window;
    fillMainWindow(&window);
    window.show();
    if (!plugin->ShowWindow(&window, window.geometry())) {
        err() << "dialogshot: ShowWindow failed\n";
        return 1;
    }
    auto* dialog = window.findChild<ExtendDialog*>();
    if (!dialog) {
        err() << "dialogshot: no dialog over the window\n";
        return 1;
    }
    QTemporaryDir withoutTool;
    if (parser.isSet(failedDiagnose)) {
        // A data folder without Config.xml; icon and catalogs are loaded already.
        if (!withoutTool.isValid()) {
            err() << "dialogshot: no temporary folder\n";
            return 1;
        }
        qputenv("CORE_PLUGIN_LIBRARY_PATH", QFile::encodeName(withoutTool.path()));
        auto* diagnose
            = dialog->findChild<QPushButton*>(QStringLiteral("ErrorHandle_buttonDiagnose"));
        if (!diagnose) {
            err() << "dialogshot: no Diagnose button\n";
            return 1;
        }
        diagnose->click();
        if (dialog->isHidden()) {
            err() << "dialogshot: Diagnose took the dialog away\n";
            return 1;
        }
    }
    // Let layouts, polish and pending resizes settle before grabbing.
    QCoreApplication::processEvents();

    const QImage image
        = parser.isSet(dialogOnly) ? dialog->grab().toImage() : compose(&window, dialog);
    const bool saved = image.save(out, "PNG");
    if (saved)
        QTextStream(stdout) << out << '\n';
    else
        err() << "dialogshot: cannot write " << out << '\n';

    plugin->Release();
    return saved ? 0 : 1;
}
