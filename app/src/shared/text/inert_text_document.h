// InertTextDocument and inertResource(): rich text that never reaches
// outside itself for a resource.
//
// A QTextDocument asks its parent's loadResource for every image and style
// sheet its text names, and when the answer is empty it opens the named
// path itself, on whatever thread lays the text out; the image handler then
// tries QImage::load on the name as well. A Markdown result is the user's
// document, so `![x](/some/fifo)` would hold the window for good and
// `![x](/home/u/.ssh/photo.png)` would draw a private file into it. Every
// place that lays out document-derived rich text answers each request with
// inertResource() instead: a blank one-pixel image for images, empty text
// for style sheets and anything else, which Qt accepts as loaded.
//
// Usage:
//   auto* doc = new InertTextDocument;          // instead of new QTextDocument
//   QVariant MyBrowser::loadResource(int type, const QUrl&) { return inertResource(type); }
//
// Thread safety: inertResource() may be called from any thread (the image is
// made once and shared read-only); a document belongs to its thread as any
// QTextDocument does.
#pragma once

#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace pellorin {

// A loaded-looking resource of `type` (a QTextDocument::ResourceType) that
// holds nothing: never a null QVariant, so Qt never falls back to a file.
[[nodiscard]] QVariant inertResource(int type);

class InertTextDocument final : public QTextDocument {
  Q_OBJECT
 public:
  explicit InertTextDocument(QObject* parent = nullptr) : QTextDocument(parent) {}

 protected:
  QVariant loadResource(int type, const QUrl& name) override;
};

}  // namespace pellorin
