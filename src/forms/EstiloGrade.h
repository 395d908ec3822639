#pragma once

class QAbstractItemView;

// The plant's look for grids (Verdana 8 points, black text on white), until the shared style
// repository arrives; every grid of the station goes through here so the look changes in one place.
void AplicaEstiloGrade(QAbstractItemView* Grade);
