#pragma once

class FormControls;
class QMimeData;

// Whether dragged data is a list of local files, the only thing the list accepts.
bool offersLocalFiles(const QMimeData& data);

// Appends dropped files as they are, and dropped folders with every file of their tree.
void dropOnList(FormControls& form, const QMimeData& data);
