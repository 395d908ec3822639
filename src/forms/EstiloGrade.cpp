/*
 * Sets a grid's font to Verdana 8 points and its base and text colours to white and black; table
 * headers get the same font.
 */
#include "EstiloGrade.h"

#include <QAbstractItemView>
#include <QFont>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>

void AplicaEstiloGrade(QAbstractItemView* Grade) {
    if (!Grade) return;
    QFont fonte("Verdana");
    fonte.setPointSize(8);
    Grade->setFont(fonte);
    QPalette paleta = Grade->palette();
    // Disabled keeps the palette's own colours; only Active and Inactive change.
    for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive}) {
        paleta.setColor(grupo, QPalette::Base, Qt::white);
        paleta.setColor(grupo, QPalette::Text, Qt::black);
    }
    Grade->setPalette(paleta);
    if (auto* tabela = qobject_cast<QTableView*>(Grade)) {
        tabela->horizontalHeader()->setFont(fonte);
        tabela->verticalHeader()->setFont(fonte);
    }
}
