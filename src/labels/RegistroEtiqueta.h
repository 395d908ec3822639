#pragma once

// The production label record of one label of a job: KAPRO_PCP.LOTE_ENTRADA with its
// companions, stored, and taken back when it was not printed. Statements run on "Data_Base",
// which on the label thread is the thread's own session.
//
// One label, one transaction. GravaEtiqueta stores the label and everything that goes with it
// (the replaced box's reprocessing marks and ledger booking, the box's internal labels, the
// automatic-production row, the slaughter-lot pieces, the shelf position, the order item
// closed by validation) and commits once: a label is never half stored, whatever fails or
// wherever the connection is cut. CancelaImpressao takes a stored label back in one
// transaction: every link released and the row deleted with its numbered reason (kept by the
// database in KAPRO_PCP.LOTE_ENTRADA_CANCELADO). Only the label the job stored for the label in
// hand is ever touched.
//
// Reasons: "01-" shelf, "02-" layout without data, "03-" layout error, "04-Falha na impressão",
// "05-" storing, "06-" slaughter-lot pieces.

#include "TEtiqueta.h"

#include <QString>
#include <QVariant>

// What the label in hand has done to the database.
struct EstadoEtiqueta {
    QVariant idLoteEntrada;            // the label stored for it; Null when none (or taken back)
    bool reprocessou = false;          // it replaced the previous box (marks and ledger are its own)
    QVariant idContaCorrente;          // the ledger booking it made for the replaced box
};

enum class ResultadoGravacao {
    Gravada,              // stored with every companion
    DevolvidaPrateleira,  // the shelf failed: taken back with "01-", nothing to print
    Falhou,               // storing failed ("05-"/"06-"): nothing stays stored; the job ends
};

struct Gravacao {
    ResultadoGravacao resultado = ResultadoGravacao::Falhou;
    QString mensagem;  // Falhou: "Problemas ao gerar Etiqueta Testeira! \r" + the reason (font 12)
};

struct OpcoesGravacao {
    // False when an earlier label of the job already replaced the previous box: a box is
    // replaced once, by the job's first label.
    bool reprocessaAnterior = true;
    // Validation found the order item's planned quantity reached with this label: the item is
    // closed together with the label, never without it.
    bool fechaItem = false;
};

// GravaLoteEntrada, GravaLoteEntradaLoteAbate and AlocaPrateleira of the label in hand. Sets
// estado and, once the label is stored, etq.idLoteEntradaGerado (the job's last stored label); the box's internal labels and slaughter-lot pieces go to
// the job's first label (their lists are spent by it).
Gravacao GravaEtiqueta(TEtiqueta& etq, EstadoEtiqueta& estado, const OpcoesGravacao& opcoes = {});

// Takes the label in hand (estado) back with the reason (nothing when it stored none); no other
// label of the job is ever touched. A lost connection
// is retried: the take-back is whole or not at all, so running it again is safe. Raises when
// it cannot be done.
void CancelaImpressao(const TEtiqueta& etq, EstadoEtiqueta& estado, const QString& motivo);

// The second-copy mark of the job's existing label (idLoteEntrada), and the record of the copy
// (its id). A copy that did not come out is recorded as not printed (it does not count in the
// label's limit) and the label keeps its mark only while some copy of it was printed.
void MarcaSegundaVia(const TEtiqueta& etq, bool marcada);
QVariant RegistraSegundaVia(const TEtiqueta& etq);
void SegundaViaNaoImpressa(const TEtiqueta& etq, const QVariant& idSegundaVia);

// The statement that stores a label (its :NAME parameters are the label's columns), as benches
// replay it.
QStringList SqlInsereLoteEntrada();

// string_plc of the automatic-production row: reading + "%" + pieces "00" + "%" + grams + "g".
QString StringPlc(const TEtiqueta& etq);
