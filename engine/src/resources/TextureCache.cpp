/*
 * Keeps retained textures by key and fills them by three routes: decoding at once, decoding on a
 * loader thread, or adding a texture from the file's header and decoding its pixels later. The
 * loader takes requests from m_queue under m_queueMutex and posts results through the scheduler,
 * so the texture map, m_deferred and m_decoding stay with the main thread. A deferred decode is
 * claimed by whichever comes first, the loader or ensurePixels, and fillDeferred delivers it once.
 * A reset stops the loader and raises m_generation, which turns results already posted into
 * no-ops.
 */
#include "engine/TextureCache.h"
#include "engine/Resets.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "resources/ImageDecoder.h"

namespace eng {

namespace {

// Moves the pixel bytes out of the image. Gives null when the size is not positive or the bytes do
// not match it, which addDecoded accepts.
Texture2D* textureFrom(DecodedImage& image, bool sizeOnly, const std::string& path) {
    return sizeOnly ? Texture2D::createSizeOnly(image.width, image.height, path)
                    : Texture2D::createWithPixels(image.width, image.height, std::move(image.rgba), path, image.format);
}

}  // namespace

// One decode still due for a texture added from its header. It is shared by m_deferred, the queued
// request and the posted function, so it outlives a reset that drops the list.
struct TextureCache::DeferredDecode {
    // Retained until filled.
    Texture2D* texture = nullptr;
    std::string path;
    // Taken when the texture is added, so a later change of the default does not reach it.
    PixelFormat format = PixelFormat::AUTO;
    // Main thread only.
    bool queued = false;
    // Guarded by m_queueMutex: whoever sets `started` decodes, the other side
    // waits for `done`.
    bool started = false;
    // Set after a failed decode too; `decoded` tells the two apart.
    bool done = false;
    bool decoded = false;
    DecodedImage image;
    std::string error;
};

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

// The loader is joined first, so it can post nothing after the generation is raised. Functions
// posted earlier carry the old number and return early, which is why m_decoding is emptied here:
// they will no longer erase their paths from it.
void TextureCache::reset() {
    TextureCache& cache = getInstance();
    cache.stopLoader();
    ++cache.m_generation;
    cache.m_decoding.clear();
    cache.clearDeferred();
    cache.removeAllTextures();
    cache.m_sizesOnly = false;
    cache.m_decodedHook = nullptr;
    cache.m_deferredHook = nullptr;
}

// Once before the director goes (the loader posts to its scheduler) and once
// after, as frames after the first pass: the freed nodes held textures.
const ResetRegistrar g_texturesFirstReset("textures, first pass", [] { TextureCache::reset(); },
                                          reset_order::kCachesBeforeDirector + 1);
const ResetRegistrar g_texturesReset(
    "textures", [] { TextureCache::reset(); }, reset_order::kCaches + 1,
    [] { return std::to_string(TextureCache::getInstance().getTextureCount()); });

TextureCache::~TextureCache() {
    // Process exit: only the thread needs stopping; the textures go with the process.
    stopLoader();
}

std::string TextureCache::keyFor(const std::string& name) const {
    std::string path = FileUtils::getInstance().findFullPath(name);
    return path.empty() ? name : path;
}

// The name is tried as a key first, which finds textures added under a key that is no file and
// spares a full path the file search.
Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    if (const auto it = m_textures.find(name); it != m_textures.end()) return it->second;
    if (const auto it = m_textures.find(keyFor(name)); it != m_textures.end()) return it->second;
    return nullptr;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture || key.empty()) return;
    // Retained before the old entry is released: adding the same texture again under its key could
    // otherwise destroy it.
    texture->retain();
    auto [it, inserted] = m_textures.emplace(key, texture);
    if (!inserted) {
        it->second->release();
        it->second = texture;
    }
}

// Null has two meanings, told apart by path: empty when no file was found, filled in when the file
// exists but is not cached. The caller then decodes that path and uses it as the key.
Texture2D* TextureCache::cachedOrFile(const std::string& name, std::string& path, std::string* reason) const {
    if (const auto it = m_textures.find(name); it != m_textures.end()) return it->second;
    path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        if (reason) *reason = name + ": file not found";
        return nullptr;
    }
    if (const auto it = m_textures.find(path); it != m_textures.end()) return it->second;
    return nullptr;
}

// The hook runs for textures that came with pixels; a size-only one is cached without it.
void TextureCache::addDecoded(Texture2D* texture, const std::string& path) {
    addTexture(texture, path);
    if (texture && m_decodedHook && !texture->getPixels().empty()) m_decodedHook(texture);
}

Texture2D* TextureCache::addImage(const std::string& name, std::string* reason) {
    if (const auto it = m_textures.find(name); it != m_textures.end()) return it->second;
    // Runs with m_sizesOnly must stay out of this branch: addImageDeferred hands them back to
    // addImage, and the two would call each other without end. A picture cached under its full
    // path also skips it and is returned below as it stands.
    if (m_deferredHook && !m_sizesOnly && Texture2D::getDefaultPixelFormat() != PixelFormat::RGB565 &&
        !getTextureForKey(name)) {
        // The window makes its picture from the header before ours exists
        // (see setDeferredHook), so a large one is not held twice whole.
        Texture2D* texture = addImageDeferred(name, reason);
        // The deferred decode is settled at once: ensurePixels does it here, or waits if the
        // loader has already begun it.
        if (!texture || !ensurePixels(texture)) {
            // The decode's own reason went to the log.
            if (texture && reason) *reason = texture->getPath() + ": cannot be decoded";
            // Left in the cache, the entry would make later calls return a texture without pixels
            // as if it had loaded.
            if (texture) removeTexture(texture);
            return nullptr;
        }
        // fillDeferred leaves the hook out when ensurePixels calls it, so it runs here.
        if (m_decodedHook) m_decodedHook(texture);
        return texture;
    }
    std::string path;
    if (Texture2D* cached = cachedOrFile(name, path, reason)) return cached;
    if (path.empty()) return nullptr;

    DecodedImage image;
    std::string error;
    if (!loadImageFile(path, m_sizesOnly, image, error, Texture2D::getDefaultPixelFormat())) {
        log("TextureCache: cannot load \"%s\": %s", name.c_str(), error.c_str());
        if (reason) *reason = path + ": " + error;
        return nullptr;
    }
    Texture2D* texture = textureFrom(image, m_sizesOnly, path);
    addDecoded(texture, path);
    return texture;
}

// Decodes on several threads, then fills the cache from the calling thread alone. Returns how many
// names have a texture, so a name listed twice counts twice.
size_t TextureCache::addImages(const std::vector<std::string>& names, unsigned threads) {
    struct Pending {
        std::string path;
        DecodedImage image;
        bool loaded = false;
    };
    std::vector<Pending> pending;
    std::set<std::string> queued;
    for (const std::string& name : names) {
        if (m_textures.count(name)) continue;
        std::string path = FileUtils::getInstance().findFullPath(name);
        // Two names for one file give a single decode, as the second insert of the path fails.
        if (path.empty() || m_textures.count(path) || !queued.insert(path).second) continue;
        pending.push_back({std::move(path), {}, false});
    }
    std::atomic<size_t> next{0};
    const bool sizeOnly = m_sizesOnly;
    auto work = [&] {
        // Each index goes to one thread, so the elements need no lock. The vector must not grow
        // once the workers run, as that could move the elements under them.
        for (size_t i; (i = next++) < pending.size();) {
            std::string error;
            pending[i].loaded = loadImageFile(pending[i].path, sizeOnly, pending[i].image, error);
        }
        releaseDecoderThreadState();
    };
    std::vector<std::thread> workers;
    // The calling thread works too: threads = 4 starts 3 workers, while 0 or 1 starts none.
    for (unsigned t = 1; t < std::max(1u, threads); ++t) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
    for (Pending& p : pending)
        if (p.loaded) addDecoded(textureFrom(p.image, sizeOnly, p.path), p.path);
    // In order, as one addImage each: cached ones are found, and missing or
    // broken ones log their line and their reason here.
    size_t found = 0;
    for (const std::string& name : names) found += addImage(name) != nullptr;
    return found;
}

// The callback is run by a posted function even for a cached picture, never from within this call,
// and gets null on failure. A reset before then drops it uncalled.
void TextureCache::addImageAsync(const std::string& name, Callback callback) {
    Request request;
    request.generation = m_generation;
    request.name = name;
    // Resolved here, on the main thread, so a missing file logs right away.
    request.needsDecode = getTextureForKey(name) == nullptr;
    request.sizeOnly = m_sizesOnly;
    request.path = request.needsDecode ? FileUtils::getInstance().fullPathForFilename(name)
                                       : FileUtils::getInstance().findFullPath(name);
    // A picture asked for again while its first request waits is decoded
    // once: the later request finds it cached when it arrives.
    if (request.needsDecode && !request.path.empty() && !m_decoding.insert(request.path).second)
        request.needsDecode = false;
    // Read here because the default is a plain variable of the main thread; the loader uses this
    // copy.
    request.format = Texture2D::getDefaultPixelFormat();
    request.scheduler = Director::getInstance()->getScheduler();
    request.callback = std::move(callback);
    startLoader();
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.push_back(std::move(request));
    }
    m_queueChanged.notify_all();
}

// Returns a texture with a known size and pending pixels, which arrive through decodeDeferredAsync
// or, on demand, ensurePixels. An unreadable header fails here, but damaged pixel data shows up no
// earlier than the decode.
Texture2D* TextureCache::addImageDeferred(const std::string& name, std::string* reason) {
    // Sizes are all such a run ever keeps.
    if (m_sizesOnly) return addImage(name, reason);
    std::string path;
    if (Texture2D* cached = cachedOrFile(name, path, reason)) return cached;
    if (path.empty()) return nullptr;

    DecodedImage header;
    std::string error;
    if (!loadImageFile(path, true, header, error)) {
        log("TextureCache: cannot load \"%s\": %s", name.c_str(), error.c_str());
        if (reason) *reason = path + ": " + error;
        return nullptr;
    }
    Texture2D* texture = Texture2D::createSizeOnly(header.width, header.height, path);
    if (!texture) return nullptr;
    texture->m_pixelsPending = true;
    addTexture(texture, path);
    auto decode = std::make_shared<DeferredDecode>();
    decode->texture = texture;
    // A reference of the decode's own, besides the cache's: the texture lives until fillDeferred
    // or clearDeferred even if it leaves the cache meanwhile.
    texture->retain();
    decode->path = path;
    decode->format = Texture2D::getDefaultPixelFormat();
    m_deferred.push_back(std::move(decode));
    // Called once the decode is listed, so the hook can already ask for the pixels.
    if (m_deferredHook) m_deferredHook(texture);
    return texture;
}

void TextureCache::decodeDeferredAsync() { queueDeferred(nullptr); }

void TextureCache::decodeDeferredAsync(const std::string& name) {
    if (Texture2D* texture = getTextureForKey(name)) queueDeferred(texture);
}

// Null for `only` takes every decode in the list. Each is queued at most once, so repeated calls
// add nothing.
void TextureCache::queueDeferred(const Texture2D* only) {
    bool queued = false;
    for (const auto& decode : m_deferred) {
        if (decode->queued || (only && decode->texture != only)) continue;
        decode->queued = true;
        Request request;
        request.generation = m_generation;
        request.name = decode->path;
        request.path = decode->path;
        request.needsDecode = false;
        request.scheduler = Director::getInstance()->getScheduler();
        request.deferred = decode;
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.push_back(std::move(request));
        queued = true;
    }
    if (!queued) return;
    startLoader();
    m_queueChanged.notify_all();
}

// Settles a pending decode before returning, either by decoding here or by waiting for the loader.
// The result is false for null, after a failed decode, and also once dropPixels has emptied a
// filled texture.
bool TextureCache::ensurePixels(Texture2D* texture) {
    if (!texture) return false;
    if (texture->pixelsPending()) {
        const auto it = std::find_if(m_deferred.begin(), m_deferred.end(),
                                     [texture](const auto& decode) { return decode->texture == texture; });
        if (it == m_deferred.end()) {
            // Its decode went with a reset of the cache: nothing will come.
            texture->setPendingPixels({}, texture->getPixelFormat());
        } else {
            // A copy, since fillDeferred erases the list entry and a reference into the list would
            // dangle.
            const std::shared_ptr<DeferredDecode> decode = *it;
            bool decodeHere = false;
            {
                std::unique_lock<std::mutex> lock(m_queueMutex);
                // Claimed under the lock so that both sides cannot begin. The decode itself runs
                // unlocked, which lets the loader go on with other requests.
                if (!decode->started) {
                    decode->started = true;
                    decodeHere = true;
                } else {
                    m_queueChanged.wait(lock, [&] { return decode->done; });
                }
            }
            if (decodeHere) {
                // The loader skips a decode claimed here.
                decode->decoded = loadImageFile(decode->path, false, decode->image, decode->error, decode->format);
                decode->done = true;
            }
            // If the loader did the decode, its posted function later finds the entry gone and
            // returns.
            fillDeferred(decode, false);
        }
    }
    return !texture->getPixels().empty();
}

void TextureCache::fillDeferred(const std::shared_ptr<DeferredDecode>& decode, bool fromLoader) {
    // Being in the list means not yet delivered. Without this test a second delivery would release
    // the texture twice.
    const auto it = std::find(m_deferred.begin(), m_deferred.end(), decode);
    if (it == m_deferred.end()) return;
    m_deferred.erase(it);
    Texture2D* texture = decode->texture;
    if (!decode->decoded) log("TextureCache: cannot load \"%s\": %s", decode->path.c_str(), decode->error.c_str());
    // If the header gave 64x64 and the file now decodes to 32x32, the bytes are dropped, as the
    // texture's size is already in use. The empty vector passed instead still clears the pending
    // flag.
    const bool sameSize =
        decode->image.width == texture->getPixelsWide() && decode->image.height == texture->getPixelsHigh();
    if (decode->decoded && !sameSize) log("TextureCache: \"%s\" changed size since it was added", decode->path.c_str());
    texture->setPendingPixels(decode->decoded && sameSize ? std::move(decode->image.rgba) : std::vector<uint8_t>(),
                              decode->image.format);
    decode->image = DecodedImage();
    // A draw that asked for the pixels uploads them itself.
    if (fromLoader && m_decodedHook && !texture->getPixels().empty()) m_decodedHook(texture);
    // Gives back the reference taken in addImageDeferred, and comes last because it may destroy
    // the texture.
    texture->release();
}

// Textures that live on keep their pending flag; ensurePixels finds no decode for them and ends
// the wait.
void TextureCache::clearDeferred() {
    auto deferred = std::move(m_deferred);
    m_deferred.clear();
    for (const auto& decode : deferred) decode->texture->release();
}

void TextureCache::startLoader() {
    // Joinable means a loader is running, since stopLoader joins it before returning.
    if (m_loader.joinable()) return;
    m_stopping = false;
    m_loader = std::thread([this] { loaderLoop(); });
}

// Waiting requests are dropped without their callbacks. A decode under way is finished first, so
// this can block for as long as that takes.
void TextureCache::stopLoader() {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Set under the lock; otherwise the loader could miss the change between testing its
        // condition and going to sleep, and the join would not return.
        m_stopping = true;
        m_queue.clear();
    }
    m_queueChanged.notify_all();
    if (m_loader.joinable()) m_loader.join();
    m_stopping = false;
}

// Waits for decoding, not for delivery: the scheduler must still run the posted functions before
// the textures appear. The queue alone is not enough to test, as the request being decoded has
// already left it.
void TextureCache::waitForQueuedLoads() {
    std::unique_lock<std::mutex> lock(m_queueMutex);
    m_queueChanged.wait(lock, [this] { return m_stopping || (m_queue.empty() && !m_busy); });
}

void TextureCache::loaderLoop() {
    struct ThreadExit {
        ~ThreadExit() { releaseDecoderThreadState(); }
    } atExit;
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            m_queueChanged.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) return;
            request = std::move(m_queue.front());
            m_queue.pop_front();
            // A deferred decode the main thread has claimed is done there.
            if (request.deferred && request.deferred->started) {
                // This may have been the last request, and waitForQueuedLoads has to hear that the
                // queue is empty.
                lock.unlock();
                m_queueChanged.notify_all();
                continue;
            }
            if (request.deferred) request.deferred->started = true;
            // Set in the same locked step as the pop, so a waiter cannot see an empty queue and an
            // idle loader while this request is still undecoded.
            m_busy = true;
        }

        if (const std::shared_ptr<DeferredDecode> deferred = request.deferred) {
            // Decoded into locals without the lock, then published together with `done`, so a
            // waiting ensurePixels sees the whole result or none of it.
            DecodedImage image;
            std::string error;
            const bool decoded = loadImageFile(deferred->path, false, image, error, deferred->format);
            {
                std::lock_guard<std::mutex> lock(m_queueMutex);
                deferred->decoded = decoded;
                deferred->image = std::move(image);
                deferred->error = std::move(error);
                deferred->done = true;
            }
            // Woken now: a draw may be waiting for this picture.
            m_queueChanged.notify_all();
            if (request.scheduler)
                request.scheduler->performFunctionInMainThread([this, generation = request.generation, deferred] {
                    // Compared when the function runs, on the main thread, so a reset between
                    // posting and running is noticed.
                    if (generation == m_generation) fillDeferred(deferred, true);
                });
            {
                std::lock_guard<std::mutex> lock(m_queueMutex);
                m_busy = false;
            }
            m_queueChanged.notify_all();
            continue;
        }

        // Shared so the main-thread function stays copyable.
        auto image = std::make_shared<DecodedImage>();
        auto error = std::make_shared<std::string>();
        bool decoded = false;
        if (request.needsDecode && !request.path.empty())
            decoded = loadImageFile(request.path, request.sizeOnly, *image, *error, request.format);

        if (request.scheduler) {
            request.scheduler->performFunctionInMainThread(
                [this, request = std::move(request), image, error, decoded]() {
                    // A reset has emptied the cache this result was meant for; the callback is
                    // skipped as well.
                    if (request.generation != m_generation) return;
                    // A duplicate request had needsDecode cleared, so the path is erased by the
                    // request that inserted it, whether or not the decode worked.
                    if (request.needsDecode) m_decoding.erase(request.path);
                    // Looked up again because addImage may have cached the picture during the
                    // decode. That texture is then kept and the new bytes are dropped.
                    Texture2D* texture = getTextureForKey(request.name);
                    // A duplicate whose first request failed reaches the last branch, and so tries
                    // the file once more.
                    if (!texture && decoded) {
                        texture = textureFrom(*image, request.sizeOnly, request.path);
                        addDecoded(texture, request.path);
                    } else if (!texture && request.needsDecode && !request.path.empty()) {
                        log("TextureCache: cannot load \"%s\": %s", request.name.c_str(), error->c_str());
                    } else if (!texture && !request.needsDecode) {
                        // Removed from the cache while the request waited.
                        texture = addImage(request.name);
                    }
                    if (request.callback) request.callback(texture);
                });
        }

        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            m_busy = false;
        }
        m_queueChanged.notify_all();
    }
}

// Removes one key; the same texture under other keys stays, unlike with removeTexture.
void TextureCache::removeTextureForKey(const std::string& name) {
    auto it = m_textures.find(name);
    if (it == m_textures.end()) it = m_textures.find(keyFor(name));
    if (it == m_textures.end()) return;
    it->second->release();
    m_textures.erase(it);
}

// Scans the whole map because one texture can sit under several keys, each holding its own
// reference.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The map is emptied before the releases, so nothing run by a texture's destruction can find a
    // dying entry in it.
    auto textures = std::move(m_textures);
    m_textures.clear();
    for (auto& [key, texture] : textures) texture->release();
}

// Entries stay cached with their sizes. Pending textures have no bytes to lose yet and still
// receive theirs later.
void TextureCache::dropPixels() {
    for (auto& [key, texture] : m_textures) texture->dropPixels();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference. A texture with a deferred decode has a second
        // one and is kept, as is a texture cached under two keys.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
