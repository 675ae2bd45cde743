// A Cloud Firestore client written by somebody else: the official JS SDK, driven over
// stdin/stdout, one JSON object a line. Requests carry an "id" and get one answer with the same
// id; live queries send "snapshot" events. Values travel tagged, so that the other side sees
// what the SDK handed over, not what JSON makes of it.
//   node firestore_peer.mjs NODE_MODULES_DIR
// Environment: FIRESTORE_EMULATOR_HOST, ZELVANOR_EMULATOR_PROJECT, and ZELVANOR_PEER_UID (the
// user the emulator sees, through the access rules) or none for the emulator's owner.
import { createRequire } from 'node:module';
import { performance } from 'node:perf_hooks';
import path from 'node:path';
import readline from 'node:readline';

const modules = process.argv[2];
if (!modules) {
    process.stderr.write('usage: node firestore_peer.mjs NODE_MODULES_DIR\n');
    process.exit(2);
}
// Both through require, so that firebase/app and firebase/firestore share one registry.
const require = createRequire(path.join(modules, 'peer.js'));
const { initializeApp, deleteApp } = require('firebase/app');
const fs = require('firebase/firestore');

const emulator = process.env.FIRESTORE_EMULATOR_HOST ?? '';
const projectId = process.env.ZELVANOR_EMULATOR_PROJECT ?? '';
const uid = process.env.ZELVANOR_PEER_UID ?? '';
const [host, port] = emulator.split(':');
if (!host || !port || !projectId) {
    process.stderr.write('FIRESTORE_EMULATOR_HOST and ZELVANOR_EMULATOR_PROJECT are needed\n');
    process.exit(2);
}
fs.setLogLevel('error');

const apps = [];
function openDatabase(name) {
    const app = initializeApp({ projectId, apiKey: 'demo-key' }, name);
    apps.push(app);
    const db = fs.getFirestore(app);
    // A user id goes through the rules; the string "owner" is the emulator's own bypass.
    const mockUserToken = uid ? { user_id: uid, sub: uid } : 'owner';
    fs.connectFirestoreEmulator(db, host, Number(port), { mockUserToken });
    return db;
}
const db = openDatabase('writer');
let watcherDb = null; // a second client, so that a listener never sees its own pending writes
const watcher = () => (watcherDb ??= openDatabase('watcher'));

function send(message) {
    process.stdout.write(JSON.stringify(message) + '\n');
}

function fromTagged(tagged) {
    switch (tagged.t) {
    case 'null': return null;
    case 'bool': return tagged.v;
    case 'number': return tagged.special === '-0' ? -0 : tagged.special ? Number(tagged.special) : tagged.v;
    case 'string': return tagged.v;
    case 'timestamp': return new fs.Timestamp(tagged.seconds, tagged.nanos);
    case 'serverTimestamp': return fs.serverTimestamp();
    case 'increment': return fs.increment(tagged.v);
    case 'bytes': return fs.Bytes.fromBase64String(tagged.base64);
    case 'array': return tagged.v.map(fromTagged);
    case 'map': return mapFromTagged(tagged.v);
    default: throw new Error(`unknown tag ${tagged.t}`);
    }
}

function mapFromTagged(fields) {
    return Object.fromEntries(Object.entries(fields).map(([k, v]) => [k, fromTagged(v)]));
}

function toTagged(value) {
    if (value === null) return { t: 'null' };
    if (typeof value === 'boolean') return { t: 'bool', v: value };
    if (typeof value === 'number')
        return { t: 'number', v: Number.isFinite(value) ? value : String(value), isInteger: Number.isInteger(value) };
    if (typeof value === 'string') return { t: 'string', v: value };
    if (value instanceof fs.Timestamp)
        return { t: 'timestamp', seconds: value.seconds, nanos: value.nanoseconds };
    if (value instanceof fs.Bytes) return { t: 'bytes', base64: value.toBase64() };
    if (Array.isArray(value)) return { t: 'array', v: value.map(toTagged) };
    if (value.constructor === Object) return { t: 'map', v: mapToTagged(value) };
    return { t: 'other', v: String(value), type: value.constructor?.name ?? typeof value };
}

function mapToTagged(data) {
    return Object.fromEntries(Object.entries(data).map(([k, v]) => [k, toTagged(v)]));
}

function docOf(snapshot) {
    // A server timestamp still pending reads as null, as in the application.
    return { id: snapshot.id, data: mapToTagged(snapshot.data({ serverTimestamps: 'none' }) ?? {}) };
}

const listeners = new Map();

function listen(request) {
    const ref = fs.collection(watcher(), request.collection);
    const stop = fs.onSnapshot(ref, (snapshot) => {
        send({ event: 'snapshot', listener: request.listener, docs: snapshot.docs.map(docOf) });
    }, (error) => send({ event: 'error', listener: request.listener, error: String(error) }));
    listeners.set(request.listener, stop);
    return {};
}

// One side of the benchmark: a live query on `collection` in the watcher client, and timed
// rounds (milliseconds, performance.now()) that the other side interleaves with its own.
let bench = null;

async function benchOpen(request) {
    const { collection, warmup = 0 } = request;
    const sightings = [];
    let live;
    const current = new Promise((resolve) => { live = resolve; });
    const stop = fs.onSnapshot(fs.collection(watcher(), collection), (snapshot) => {
        live();
        for (const change of snapshot.docChanges()) {
            const round = change.doc.get('round');
            for (let i = sightings.length - 1; i >= 0; --i) {
                if (sightings[i].docId === change.doc.id && sightings[i].round === round) {
                    sightings[i].resolve();
                    sightings.splice(i, 1);
                }
            }
        }
    });
    bench = { collection, sightings, stop };
    // The first snapshot is the current result: timing starts once the query is live.
    await current;
    for (let round = 0; round < warmup; ++round)
        await fs.setDoc(fs.doc(db, collection, 'w'), { round, label: 'warmup', price: 1.5, qty: 2 });
    return {};
}

async function benchCommit({ round }) {
    const start = performance.now();
    await fs.setDoc(fs.doc(db, bench.collection, 'c'), { round, label: 'commit', price: 1.5, qty: 2 });
    return { ms: performance.now() - start };
}

async function benchListen({ round }) {
    const seen = new Promise((resolve) => bench.sightings.push({ docId: 'l', round, resolve }));
    const start = performance.now();
    await fs.setDoc(fs.doc(db, bench.collection, 'l'), { round, label: 'listen', price: 1.5, qty: 2 });
    await seen;
    return { ms: performance.now() - start };
}

async function handle(request) {
    switch (request.op) {
    case 'set':
        await fs.setDoc(fs.doc(db, request.path), mapFromTagged(request.data),
                        { merge: Boolean(request.merge) });
        return {};
    case 'update':
        await fs.updateDoc(fs.doc(db, request.path), mapFromTagged(request.data));
        return {};
    case 'get': {
        const snapshot = await fs.getDoc(fs.doc(db, request.path));
        return snapshot.exists() ? { exists: true, ...docOf(snapshot) } : { exists: false };
    }
    case 'listen': return listen(request);
    case 'unlisten':
        listeners.get(request.listener)?.();
        listeners.delete(request.listener);
        return {};
    case 'benchOpen': return benchOpen(request);
    case 'benchCommit': return benchCommit(request);
    case 'benchListen': return benchListen(request);
    case 'benchClose':
        bench?.stop();
        bench = null;
        return {};
    default: throw new Error(`unknown op ${request.op}`);
    }
}

async function shutdown(status) {
    for (const stop of listeners.values()) stop();
    bench?.stop();
    await Promise.allSettled(apps.map((app) => deleteApp(app)));
    process.exit(status);
}

const pending = new Set();
const lines = readline.createInterface({ input: process.stdin });
lines.on('line', (line) => {
    const work = answer(line);
    pending.add(work);
    work.finally(() => pending.delete(work));
});
// The other side closing stdin ends the peer, once the requests under way are answered.
lines.on('close', async () => {
    await Promise.allSettled([...pending]);
    await shutdown(0);
});
send({ event: 'ready' });

async function answer(line) {
    if (!line.trim()) return;
    let request;
    try {
        request = JSON.parse(line);
    } catch (error) {
        send({ event: 'error', error: `not JSON: ${error}` });
        return;
    }
    try {
        send({ ...(await handle(request)), id: request.id, ok: true });
    } catch (error) {
        send({ id: request.id, ok: false, code: error.code ?? '', error: String(error) });
    }
}
