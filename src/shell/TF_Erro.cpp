/*
 * An error dialog that shows the operator's wording for an exception's text, obtained from the
 * database, and keeps the raw text for copying. Online-accounting errors go to the inconsistency
 * window instead. Translate is the entry point: it chooses the route, fills Memo1 and
 * sMensagemTecnica, and runs the dialog modally. The OK button and the Fechar action close it with
 * mrOk, and the memo's context menu copies both texts.
 */
#include "TF_Erro.h"

#include "common/Excecoes.h"
#include "TF_ProcessarContabilizacaoInconsistencia.h"
#include "common/U_KAPRO.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

TF_Erro* F_Erro = nullptr;

namespace dialect = kapro::db::dialect;

TF_Erro::TF_Erro(QWidget* parent) : JanelaBase(parent) {
    setObjectName("F_Erro");
    setWindowTitle("Mensagem");
    // The dialog has no frame; its border and left band are drawn by paintEvent.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(520, 260);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    auto* raiz = new QVBoxLayout(this);
    // The 84-pixel left margin keeps the memo clear of the 68-pixel band, with 16 pixels to spare.
    raiz->setContentsMargins(84, 20, 20, 16);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // A custom policy replaces the text editor's own menu with PopupMenu1.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    QFont f = Memo1->font();
    f.setPointSize(11);
    Memo1->setFont(f);
    raiz->addWidget(Memo1, 1);

    SpeedButton1 = new QPushButton("&OK", this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setFlat(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setFixedSize(90, 28);
    raiz->addWidget(SpeedButton1, 0, Qt::AlignRight);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_Erro::SpeedButton1Click);

    PopupMenu1 = new QMenu(this);
    Copiarinformaestcnicas1 = PopupMenu1->addAction("Copiar informações técnicas");
    Copiarinformaestcnicas1->setObjectName("Copiarinformaestcnicas1");
    Fechar1 = PopupMenu1->addAction("Fechar");
    Fechar1->setObjectName("Fechar1");
    // Adding Fechar1 to the window lets Return and Enter close the dialog from anywhere in it, not
    // only while the menu is open.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    addAction(Fechar1);
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, &TF_Erro::Copiarinformaestcnicas1Click);
    connect(Fechar1, &QAction::triggered, this, &TF_Erro::SpeedButton1Click);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Memo1->mapToGlobal(pos)); });
}

void TF_Erro::paintEvent(QPaintEvent* e) {
    JanelaBase::paintEvent(e);
    // The background: a light band on the left with the error sign.
    QPainter pintor(this);
    // The 40-pixel icon at x 14 is centred in the 68-pixel band: (68-40)/2 = 14.
    pintor.fillRect(QRect(0, 0, 68, height()), QColor(250, 232, 232));
    const QIcon sinal = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    sinal.paint(&pintor, QRect(14, 20, 40, 40));
    pintor.setPen(QColor(200, 200, 200));
    // Shrinking by one pixel keeps the right and bottom border lines inside the widget.
    pintor.drawRect(rect().adjusted(0, 0, -1, -1));
}

QString TF_Erro::MensagemOperador(const QString& textoTecnico) {
    try {
        kapro::db::Query q(BancoPrincipal);
        // The raw text is bound as parameter :1, and the function's result is read back as the
        // column mensagem.
        q.setSql("select " + dialect::routine("kapro.pkg_erro.mensagem_erro") + "(:1) mensagem");
        q.paramByName("1").setAsString(textoTecnico);
        q.open();
        return q.fieldByName("mensagem").asString();
    } catch (const std::exception&) {
        // A second error must not hide the first: the operator gets the raw text.
        return textoTecnico;
    }
}

void TF_Erro::Translate(const std::exception& E) {
    const QString texto = textoExcecao(E);
    // Accounting errors skip the dialog entirely; Memo1 and sMensagemTecnica keep their earlier
    // contents.
    if (texto.contains("CTB_ONLINE")) return processaContabilizacao();
    sMensagemTecnica = texto;
    // A lost connection cannot ask the database for its wording; the station says it itself.
    auto* erroBanco = dynamic_cast<const kapro::db::DbError*>(&E);
    const QString mensagem = erroBanco && erroBanco->connectionLost() ? QString(kapro::db::mensagemConexaoPerdida)
                                                                      : MensagemOperador(texto);
    // Lone carriage returns and CR LF pairs both become plain line feeds before display.
    Memo1->setPlainText(QString(mensagem).replace("\r\n", "\n").replace('\r', '\n'));
    // execModal receives the cleaned memo text, the raw text as second line and a single OK
    // button.
    kapro::ui::Shown s;
    s.kind = "erro";
    s.title = windowTitle();
    s.text = Memo1->toPlainText();
    s.secondLine = sMensagemTecnica;
    s.buttons = QStringList{"&OK"};
    kapro::ui::execModal(this, s);
}

void TF_Erro::processaContabilizacao() {
    // Each block runs on its own query against BancoPrincipal.
    auto bloco = [](const QString& sql) {
        kapro::db::Query q(BancoPrincipal);
        q.setSql(sql);
        q.execSql();
    };
    // Emptied whatever happens, so the next accounting run starts clean.
    const QString zera = dialect::callProcedure("KAPRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia") +
                         "; DELETE FROM KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO";
    try {
        // The procedure runs before the query below opens, so the window lists whatever it left in
        // the table. The window is owned here and destroyed at the end of the try block.
        bloco(dialect::callProcedure("KAPRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia"));
        std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> relatorio(
            Cria<TF_ProcessarContabilizacaoInconsistencia>());
        // Closing before opening forces a fresh read even if the query was already open.
        relatorio->Q_Inconsistencia.close();
        relatorio->Q_Inconsistencia.open();
        relatorio->atualizaGrade();
        // With no rows nothing is shown, and the tables are still emptied afterwards.
        if (!relatorio->Q_Inconsistencia.isEmpty()) relatorio->Mostra();
    } catch (...) {
        bloco(zera);
        // The original exception continues after the tables are emptied.
        throw;
    }
    bloco(zera);
}

void TF_Erro::SpeedButton1Click() { done(kapro::ui::mrOk); }

void TF_Erro::Copiarinformaestcnicas1Click() {
    // The copied text has the shown message and the raw message under two marker lines, separated
    // by a blank line.
    kapro::ui::copiaTexto(QStringList{"****** Mensagem Exibida ******", Memo1->toPlainText(), "",
                                      "****** Mensagem Técnica ******", sMensagemTecnica}
                              .join('\n'));
}
