#pragma once

#include <QString>

namespace printing::messages {

// The messages of printing (information boxes, caption "提示").
inline QString notSaved() {
    return QStringLiteral("\r处方没有保存，请保存后再打印！\r");
}
inline QString nothingToPrint() {
    return QStringLiteral("\r没有可以打印的处方！\r");
}
inline QString noRecords() {
    return QStringLiteral("\r没有可以打印的记录！\r");
}
// 14 blanks after "!", 11 after "010".
inline QString downloadFailed() {
    return QStringLiteral("\r报表文件下载失败!              \r\r错误代码：Download:010           \r");
}

}  // namespace printing::messages
