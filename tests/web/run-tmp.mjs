import { startServer } from '../../web/serve.mjs';
import { setShotsFolder, failureCount } from './support.mjs';
import * as s from './storage.mjs';
setShotsFolder('/tmp/st');
const { server, url } = await startServer('/work/wt/storage/build-web', 0);
try { for (let i = 0; i < 1; i++) await s.storageChecks(url); } finally { server.close(); }
console.log('failures', failureCount());
