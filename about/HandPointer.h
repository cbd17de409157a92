#pragma once
// The pointer shown over the mail link: a pointing hand, 32 x 32, a black outline
// filled with white and transparent around it, its hot spot at the fingertip.

#include <QCursor>

QCursor HandPointer();
