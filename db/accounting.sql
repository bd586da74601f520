/*
 * Accounting database of one exercise year (KOVA<year>.FDB).
 *
 * Dialect 3. The database is created beforehand with
 * DEFAULT CHARACTER SET WIN1252, so every text column below is WIN1252
 * (see README.md, "Creating the databases by hand", for the isql-fb commands).
 *
 * One block per table, grouped by area. Column types follow what the
 * module reads and writes; where the width or type is our own choice the
 * block says so. db/README.md keeps the list of those choices.
 *
 * Multi-entity databases: every suite table carries the entity number DB
 * (the module runs with entity -1 and adds no condition on it). The
 * module's own tables (SAGRES_*, CONPLA_TCE_MES, BALANCETE_DETALHA) and the
 * registers shared with the court module (MORPA_*) have the columns their
 * owners define, without DB.
 *
 * Keys that the suite assigns itself (a new row sent with 0, NULL or a
 * temporary negative number) get the next value of a sequence in a
 * BEFORE INSERT trigger.
 */

/* ------------------------------------------------------------------ */
/* Client record, parameters and database version                      */
/* ------------------------------------------------------------------ */

-- One row per entity (one row in a single-entity database). The signatory
-- columns feed the consolidated row of the report signatures.
CREATE TABLE CADCLI (
    CLNT1              VARCHAR(80),
    ENDERE             VARCHAR(80),
    BAIRRO             VARCHAR(40),
    CEP                VARCHAR(10),
    FONE               VARCHAR(20),
    CID                VARCHAR(30),
    EST                VARCHAR(2),
    CGC                VARCHAR(18),
    CIDADE_IBGE        VARCHAR(7),
    MEXER              VARCHAR(4),
    EMPRESA            INTEGER,
    PCASP              VARCHAR(1),
    SEMXML             VARCHAR(1),
    CARREGA_XML        VARCHAR(1),
    CICLO_PPA          INTEGER,
    CONTROLE_RESERVA   VARCHAR(1),
    ORDCRE             VARCHAR(1),
    ORCAMENTO          VARCHAR(20),
    TRAVA              DATE,
    TRAVADIARIO        DATE,
    BLOQBANCO          VARCHAR(1),
    BLOQNOME           VARCHAR(60),
    BLOQMSG            VARCHAR(200),
    -- 'G': São Paulo's single-entity balance sums the entities of one court code
    ADP_TIPOBALANC     VARCHAR(1),
    TRANSP_WEB         VARCHAR(1),
    -- commitment-number format: "P" plain, "D" with a point, "M" six digits
    FORMATO_EMP        VARCHAR(1),
    CORR_EXTRA         VARCHAR(1),
    NURGA_NIVELDETALHA VARCHAR(1),
    DATAHORAREL        VARCHAR(1),
    NOME_AUTORID       VARCHAR(60),
    CARGO_AUTORID      VARCHAR(60),
    CPF_AUTORID        VARCHAR(20),
    NOME_CONT          VARCHAR(60),
    CARGO_CONTADOR     VARCHAR(60),
    CPF_CONT           VARCHAR(20),
    NOME_TESOU         VARCHAR(60),
    CARGO_TESOU        VARCHAR(60),
    CPF_TESOU          VARCHAR(20),
    NOME_ORDENA        VARCHAR(60),
    CARGO_ORDENA       VARCHAR(60),
    CPF_ORDENA         VARCHAR(20),
    NOME_FINAN         VARCHAR(60),
    CARGO_FINAN        VARCHAR(60),
    CPF_FINAN          VARCHAR(20),
    -- the two signatories of Piauí's printed trial balance: each a name
    -- (PREN, CONN) and the line under it (PRE, CON)
    PREN               VARCHAR(60),
    PRE                VARCHAR(60),
    CONN               VARCHAR(60),
    CON                VARCHAR(60),
    DB                 INTEGER DEFAULT 1
);

-- The suite's database script number (one row). NROSCRIPT above 15343
-- means every table carries DB.
CREATE TABLE VERSAO (
    NROSCRIPT INTEGER NOT NULL
);

CREATE TABLE CONFIG_KOVA (
    MODULO    VARCHAR(30) NOT NULL,
    PARAMETRO VARCHAR(60) NOT NULL,
    VALOR     VARCHAR(250),
    DB        INTEGER DEFAULT 1,
    CONSTRAINT PK_CONFIG_KOVA PRIMARY KEY (MODULO, PARAMETRO)
);

CREATE TABLE LOGO (
    LOGO   BLOB SUB_TYPE BINARY,
    MOSTRA VARCHAR(1),
    DB     INTEGER DEFAULT 1
);

-- Suite users. CODIGO and PERMISSAO hold enciphered texts.
CREATE TABLE SENHA (
    CODIGO    VARCHAR(60) NOT NULL,
    PERMISSAO VARCHAR(250),
    DB        INTEGER DEFAULT 1,
    CONSTRAINT PK_SENHA PRIMARY KEY (CODIGO)
);

CREATE TABLE LOGIMPRESSAO (
    SISTEMA   VARCHAR(20),
    ORIGEM    VARCHAR(100),
    DESCRICAO VARCHAR(250),
    USUARIO   VARCHAR(60),
    DATA      TIMESTAMP,
    DB        INTEGER DEFAULT 1
);

/* ------------------------------------------------------------------ */
/* Stored documents, report layouts and portal publication              */
/* ------------------------------------------------------------------ */

CREATE TABLE XMLFORFILES (
    NOMEARQUIVO VARCHAR(100) NOT NULL,
    ARQUIVO     BLOB SUB_TYPE BINARY,
    DB          INTEGER DEFAULT 1,
    CONSTRAINT PK_XMLFORFILES PRIMARY KEY (NOMEARQUIVO)
);

CREATE SEQUENCE GEN_RB_RELATORIOS_ID;

CREATE TABLE RB_RELATORIOS (
    PK_RB_RELATORIOS BIGINT NOT NULL,
    DB               INTEGER DEFAULT 1,
    PASTA            INTEGER NOT NULL,
    CODIGO           INTEGER NOT NULL,
    NOME             VARCHAR(60) NOT NULL,
    TAMANHO          INTEGER,
    TIPO             INTEGER NOT NULL,
    MODIFICADO       TIMESTAMP NOT NULL,
    EXCLUIDO         TIMESTAMP,
    LAYOUT           BLOB SUB_TYPE BINARY,
    FORMULARIO       VARCHAR(100),
    PADRAO           VARCHAR(1),
    COMPONENTE       VARCHAR(100),
    CHAVE_ZANDERIL   INTEGER,
    CONSTRAINT PK_RB_RELATORIOS PRIMARY KEY (PK_RB_RELATORIOS)
);

CREATE SEQUENCE GEN_TAB_TRANSP_WEB_ID;

CREATE TABLE TAB_TRANSP_WEB (
    PK_TAB_TRANSP_WEB BIGINT NOT NULL,
    CODIGO            INTEGER DEFAULT 0,
    DB                INTEGER DEFAULT 1,
    EXERCICIO         VARCHAR(4),
    ENTIDADE          VARCHAR(10),
    GRUPO             VARCHAR(30),
    SUBGRUPO          VARCHAR(30),
    CODIGOREL         VARCHAR(30),
    RELATORIO         VARCHAR(200),
    PERIODO           VARCHAR(30),
    ITEM              VARCHAR(60),
    PDF               BLOB SUB_TYPE BINARY,
    CONSTRAINT PK_TAB_TRANSP_WEB PRIMARY KEY (PK_TAB_TRANSP_WEB)
);

/* ------------------------------------------------------------------ */
/* Entities, entity groups, budget units, municipalities               */
/* ------------------------------------------------------------------ */

-- CODAUDESP is the court's management-unit code of the entity (0 or NULL
-- when not related); CODLO_TCE the entity's own budget unit.
CREATE TABLE TABEMPRESA (
    EMPRESA         INTEGER NOT NULL,
    NOME            VARCHAR(80),
    ENDERECO        VARCHAR(80),
    BAIRRO          VARCHAR(40),
    CEP             VARCHAR(10),
    FONE            VARCHAR(20),
    CGC             VARCHAR(18),
    MNOME           VARCHAR(1),
    TIPO            INTEGER,
    CODAUDESP       INTEGER,
    -- 'S': São Paulo's trial balance of the entity is computed here, as the client's own
    GERA_AUDESP     VARCHAR(1),
    CODLO_TCE       VARCHAR(7),
    INCORPORADO     VARCHAR(1),
    ABERTURA_DIARIO VARCHAR(1),
    DATA_INICIO     DATE,
    DATA_EXT        DATE,
    NOME_AUTORID    VARCHAR(60),
    CARGO_AUTORID   VARCHAR(60),
    CPF_AUTORID     VARCHAR(20),
    NOME_CONT       VARCHAR(60),
    CARGO_CONTADOR  VARCHAR(60),
    CPF_CONT        VARCHAR(20),
    NOME_TESOU      VARCHAR(60),
    CARGO_TESOU     VARCHAR(60),
    CPF_TESOU       VARCHAR(20),
    NOME_ORDENA     VARCHAR(60),
    CARGO_ORDENA    VARCHAR(60),
    CPF_ORDENA      VARCHAR(20),
    NOME_FINAN      VARCHAR(60),
    CARGO_FINAN     VARCHAR(60),
    CPF_FINAN       VARCHAR(20),
    CONTA_MATRIZ    VARCHAR(21),
    -- the entity's posting locks (the suite refuses postings up to them)
    TRAVA           DATE,
    TRAVADIARIO     DATE,
    DB              INTEGER DEFAULT 1,
    CONSTRAINT PK_TABEMPRESA PRIMARY KEY (EMPRESA)
);

CREATE TABLE TABEMPGRUPO (
    GRUPO     INTEGER NOT NULL,
    DESCRICAO VARCHAR(80),
    DB        INTEGER DEFAULT 1,
    CONSTRAINT PK_TABEMPGRUPO PRIMARY KEY (GRUPO)
);

CREATE TABLE TABEMPREL (
    GRUPO   INTEGER NOT NULL,
    EMPRESA INTEGER NOT NULL,
    DB      INTEGER DEFAULT 1,
    CONSTRAINT PK_TABEMPREL PRIMARY KEY (GRUPO, EMPRESA),
    CONSTRAINT FK_TABEMPREL_1 FOREIGN KEY (GRUPO) REFERENCES TABEMPGRUPO (GRUPO),
    CONSTRAINT FK_TABEMPREL_2 FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);

-- The powers and organs the budget units belong to.
CREATE TABLE TABPODER (
    PODER VARCHAR(2) NOT NULL,
    NOME  VARCHAR(60),
    DB    INTEGER DEFAULT 1,
    CONSTRAINT PK_TABPODER PRIMARY KEY (PODER)
);

CREATE TABLE TABORGAO (
    PODER VARCHAR(2) NOT NULL,
    ORGAO VARCHAR(3) NOT NULL,
    NOME  VARCHAR(60),
    DB    INTEGER DEFAULT 1,
    CONSTRAINT PK_TABORGAO PRIMARY KEY (PODER, ORGAO)
);

-- Budget units: CODLO is PODER, ORGAO and UNIDADE joined (six characters).
CREATE SEQUENCE GEN_TABUNIDADE_ID;

-- PK_TABUNIDADE is the unit's surrogate number, the one DESDIS.FK_TABUNIDADE
-- refers to; the primary key stays on CODLO.
CREATE TABLE TABUNIDADE (
    CODLO      VARCHAR(10) NOT NULL,
    PK_TABUNIDADE INTEGER,
    PODER      VARCHAR(2),
    -- two digits, or three where the organs have three (PARAMORC.TAMORGAO)
    ORGAO      VARCHAR(3),
    UNIDADE    VARCHAR(2),
    NOME       VARCHAR(100),
    CODAUDESP  VARCHAR(10),
    CODTCE     VARCHAR(10),
    DT_INSERIR DATE,
    DB         INTEGER DEFAULT 1,
    CONSTRAINT PK_TABUNIDADE PRIMARY KEY (CODLO),
    CONSTRAINT UNQ_TABUNIDADE_PK UNIQUE (PK_TABUNIDADE)
);

-- IBGE municipalities with their coordinate ranges.
CREATE TABLE TABMUNICIPIO (
    CODIGO           VARCHAR(7) NOT NULL,
    NOME             VARCHAR(80),
    UF               VARCHAR(2),
    LATITUDE_MINIMA  NUMERIC(9,6),
    LATITUDE_MAXIMA  NUMERIC(9,6),
    LONGITUDE_MINIMA NUMERIC(9,6),
    LONGITUDE_MAXIMA NUMERIC(9,6),
    DB               INTEGER DEFAULT 1,
    CONSTRAINT PK_TABMUNICIPIO PRIMARY KEY (CODIGO)
);

/* ------------------------------------------------------------------ */
/* Funding-source and application-code catalogues                       */
/* ------------------------------------------------------------------ */

-- A funding source is use (FONINDUSO, 1 digit, 2 in some states' catalogues), group (FONGRUPO, 3),
-- source code (FONCODIGO, 4) and the state's detail (FONRO, an integer
-- code; the catalogue holds it as BIGINT, as some states' codes pass 2^31).
-- The pk_ keys are assigned by the triggers below.
CREATE SEQUENCE GEN_FONINDUSO_ID;
CREATE SEQUENCE GEN_FONGRUPO_ID;
CREATE SEQUENCE GEN_FONCODIGO_ID;
CREATE SEQUENCE GEN_FONRO_ID;
CREATE SEQUENCE GEN_FONTE_STN_ID;
CREATE SEQUENCE GEN_VINGRUPO_ID;
CREATE SEQUENCE GEN_VINCODIGO_ID;
CREATE SEQUENCE GEN_EVCODIGO_ID;

CREATE TABLE FONINDUSO (
    PK_FONINDUSO INTEGER NOT NULL,
    FONINDUSO    VARCHAR(2),
    DESCRICAO    VARCHAR(250),
    DB           INTEGER DEFAULT 1,
    CONSTRAINT PK_FONINDUSO PRIMARY KEY (PK_FONINDUSO)
);

-- FONGRUPOTCE is the court's group where it differs from the suite's.
CREATE TABLE FONGRUPO (
    PK_FONGRUPO  INTEGER NOT NULL,
    FONGRUPO     VARCHAR(3),
    FONGRUPODESC VARCHAR(250),
    FONTIPO      VARCHAR(10),
    FONGRUPOTCE  VARCHAR(10),
    DB           INTEGER DEFAULT 1,
    CONSTRAINT PK_FONGRUPO PRIMARY KEY (PK_FONGRUPO)
);

CREATE TABLE FONCODIGO (
    PK_FONCODIGO  INTEGER NOT NULL,
    FONCODIGO     VARCHAR(4),
    TIPO          VARCHAR(10),
    FONCODIGODESC VARCHAR(250),
    VINCULADO     VARCHAR(1),
    DB            INTEGER DEFAULT 1,
    CONSTRAINT PK_FONCODIGO PRIMARY KEY (PK_FONCODIGO)
);

CREATE TABLE FONRO (
    PK_FONRO     INTEGER NOT NULL,
    FONRO        BIGINT,
    DESCRICAO    VARCHAR(250),
    FILTROPADRAO VARCHAR(30),
    DB           INTEGER DEFAULT 1,
    CONSTRAINT PK_FONRO PRIMARY KEY (PK_FONRO)
);

-- National (STN) source codes, text such as 1.500.0000.
CREATE TABLE FONTE_STN (
    PK_FONTE_STN INTEGER NOT NULL,
    FONTE_STN    VARCHAR(20),
    NOME         VARCHAR(250),
    FUNCAO       VARCHAR(250),
    DB           INTEGER DEFAULT 1,
    CONSTRAINT PK_FONTE_STN PRIMARY KEY (PK_FONTE_STN)
);

CREATE TABLE VINGRUPO (
    PK_VINGRUPO  INTEGER NOT NULL,
    VINGRUPO     VARCHAR(3),
    VINGRUPONOME VARCHAR(250),
    NOME_ANT     VARCHAR(250), -- the name before a court list renamed it
    DB           INTEGER DEFAULT 1,
    CONSTRAINT PK_VINGRUPO PRIMARY KEY (PK_VINGRUPO)
);

-- VINCODIGO_TCE is the court's application code of the pair.
CREATE TABLE VINCODIGO (
    PK_VINCODIGO  INTEGER NOT NULL,
    VINGRUPO      VARCHAR(3),
    VINCODIGO     VARCHAR(3),
    VINCODIGONOME VARCHAR(250),
    DETALHAMENTO  VARCHAR(250),
    PADRAO        VARCHAR(1),
    FILTROPADRAO  VARCHAR(30),
    VINCODIGO_TCE VARCHAR(10),
    NOME_ANT      VARCHAR(250), -- the name before a court list renamed it
    DB            INTEGER DEFAULT 1,
    CONSTRAINT PK_VINCODIGO PRIMARY KEY (PK_VINCODIGO)
);

CREATE TABLE EVCODIGO (
    PK_EVCODIGO  INTEGER NOT NULL,
    EVGRUPO      VARCHAR(3),
    EVCODIGO     VARCHAR(3),
    DESCRICAO    VARCHAR(250),
    FILTROPADRAO VARCHAR(30),
    DB           INTEGER DEFAULT 1,
    CONSTRAINT PK_EVCODIGO PRIMARY KEY (PK_EVCODIGO)
);

/* ------------------------------------------------------------------ */
/* Plan, directives and budget laws; programs, actions, decrees         */
/* ------------------------------------------------------------------ */

-- Laws of the plan (MODULO "PPA"), of the directives ("LDO") and of their
-- alterations ("ALT"); TIPO_LANC "NV" new law, "AL" alteration.
CREATE TABLE PPA_CADASTRO (
    TIPO_LANC VARCHAR(2),
    MODULO    VARCHAR(3),
    LEI       VARCHAR(20),
    DTPUBL    DATE,
    -- the plan's first year (MODULO "PPA")
    ANOINI    INTEGER,
    DB        INTEGER DEFAULT 1
);

-- Budget parameters, one row: the budget law, its publication and the
-- percentage authorised for supplementation.
CREATE TABLE PARAMORC (
    LEI          VARCHAR(20),
    DTPUBLICACAO DATE,
    PERCE        NUMERIC(5,2),
    -- the width of an organ code (3, or 2 when below 3 or not set)
    TAMORGAO     INTEGER,
    DB           INTEGER DEFAULT 1
);

-- DT_INSERIR: the day the register row was inserted (its send reference).
CREATE TABLE TABPROGRAMA (
    PROGRAMA   VARCHAR(4) NOT NULL,
    NOME       VARCHAR(200),
    OBJETIVO   VARCHAR(2000),
    DT_INSERIR DATE,
    DB         INTEGER DEFAULT 1,
    CONSTRAINT PK_TABPROGRAMA PRIMARY KEY (PROGRAMA)
);

CREATE TABLE PPATABPROGRAMAS (
    PROGRAMA  VARCHAR(4) NOT NULL,
    OBJETIVOS VARCHAR(1000),
    DB        INTEGER DEFAULT 1,
    CONSTRAINT PK_PPATABPROGRAMAS PRIMARY KEY (PROGRAMA)
);

-- Actions; TIPO "1" project, "2" activity, "3" and "4" special operations.
CREATE TABLE TABPROJATIV (
    PROJATIV   VARCHAR(4) NOT NULL,
    NOME       VARCHAR(200),
    TIPO       VARCHAR(1),
    -- the action's goal and its unit of measure
    INDICADOR  VARCHAR(200),
    UNIDADE    VARCHAR(100),
    DT_INSERIR DATE,
    DB         INTEGER DEFAULT 1,
    CONSTRAINT PK_TABPROJATIV PRIMARY KEY (PROJATIV)
);

-- Decrees of additional credit; LEI is the authorising law (the budget
-- law's when NULL).
CREATE TABLE CADDECRETO (
    DECRETO VARCHAR(10) NOT NULL,
    LEI     VARCHAR(20),
    -- kind of credit: 1 supplementary, 2 to 5 special and extraordinary
    IE      INTEGER,
    DTLAN   DATE,
    DATAPUB DATE,
    DTLEI     DATE,
    HISTORICO VARCHAR(250),
    DB      INTEGER DEFAULT 1,
    CONSTRAINT PK_CADDECRETO PRIMARY KEY (DECRETO)
);

/* ------------------------------------------------------------------ */
/* Expense categories                                                   */
/* ------------------------------------------------------------------ */

-- CATEC is the dotted nature, category.group.modality.element.detail
-- (3.3.90.30.01); COD_TCE the court's code of the same shape.
CREATE TABLE TABCATEC (
    CATEC      VARCHAR(20) NOT NULL,
    NOME       VARCHAR(200),
    TIPO_CAT   VARCHAR(1),
    CATEGORIA  VARCHAR(1),
    GRUPO      VARCHAR(1),
    MODALIDADE VARCHAR(2),
    ELEMENTO   VARCHAR(2),
    DESDOBRO   VARCHAR(2),
    VALIDO     VARCHAR(1),
    EXCLUIDO   VARCHAR(1),
    COD_TCE    VARCHAR(20),
    CONTA_MATRIZ VARCHAR(21),
    DB         INTEGER DEFAULT 1,
    CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEC)
);

-- Sub-details of natures kept by the suite (the RS account mapping).
CREATE TABLE TABCATEC_SUB (
    CATECSUB        VARCHAR(30) NOT NULL,
    NOME            VARCHAR(200),
    VALIDO          VARCHAR(1),
    IMPORTADO       VARCHAR(1),
    EMPENHO_DEBITO  VARCHAR(1000),
    EMPENHO_CREDITO VARCHAR(1000),
    CONTA_VARIACAO  VARCHAR(21),
    CONTA_COMPETEN  VARCHAR(21),
    DB              INTEGER DEFAULT 1,
    CONSTRAINT PK_TABCATEC_SUB PRIMARY KEY (CATECSUB)
);

/* ------------------------------------------------------------------ */
/* Revenue: codes, fichas of the accounts and budget modules, entries  */
/* ------------------------------------------------------------------ */

-- CODRE is the suite's dotted revenue code (1118.01.1.1.00.00.00);
-- CODRE_ORIGEM the national code it was imported from, IMPORTADO "S".
-- NOMREC and NOMRE both hold the name: the generator reads the first,
-- the consistency report and the MSC fragments the second.
CREATE TABLE RECTAB (
    CODRE        VARCHAR(30) NOT NULL,
    NOMREC       VARCHAR(200),
    NOMRE        VARCHAR(200),
    CODRE_ORIGEM VARCHAR(30),
    CODRENUMERO  VARCHAR(20),
    IMPORTADO    VARCHAR(1),
    VALIDO       VARCHAR(1),
    CONTA_MATRIZ VARCHAR(21),
    DB           INTEGER DEFAULT 1,
    CONSTRAINT PK_RECTAB PRIMARY KEY (CODRE)
);

-- The national matrix (MSC) code of each function and subfunction.
CREATE TABLE TABFUNCAOSUBFUNCAO (
    FUNCAO       VARCHAR(2) NOT NULL,
    SUBFUNCAO    VARCHAR(3) NOT NULL,
    CONTA_MATRIZ VARCHAR(21),
    DB           INTEGER DEFAULT 1,
    CONSTRAINT PK_TABFUNCAOSUBFUNCAO PRIMARY KEY (FUNCAO, SUBFUNCAO)
);

-- Revenue fichas of the accounts module. COD_TCE: the court's 8-digit
-- revenue code; BALCO_TCE its older column (moved at start-up).
CREATE TABLE RECDIS (
    FICHA          INTEGER NOT NULL,
    EMPRESA        INTEGER,
    CODRE          VARCHAR(30),
    TOTOR          NUMERIC(15,2),
    EXTRA          VARCHAR(1),
    FICHA_EXTRA    INTEGER,
    COD_TCE        VARCHAR(20),
    BALCO_TCE      VARCHAR(20),
    CONTR_VARIACAO VARCHAR(21),
    FONINDUSO      VARCHAR(1),
    FONGRUPO       VARCHAR(3),
    FONCODIGO      VARCHAR(4),
    FONRO          INTEGER,
    VINGRUPO       VARCHAR(3),
    VINCODIGO      VARCHAR(3),
    FONTE_STN      VARCHAR(20),
    COMPFR_STN     VARCHAR(4),
    -- the court relationship: the ficha's chart account and whether it is sent
    BALCO          VARCHAR(21),
    EXP_TCE        VARCHAR(1),
    CODLOREC       VARCHAR(10),
    DB             INTEGER DEFAULT 1,
    CONSTRAINT PK_RECDIS PRIMARY KEY (FICHA),
    CONSTRAINT FK_RECDIS_1 FOREIGN KEY (CODRE) REFERENCES RECTAB (CODRE)
);

-- Revenue fichas of the budget module.
CREATE TABLE RECORC (
    FICHA          INTEGER NOT NULL,
    EMPRESA        INTEGER,
    CODRE          VARCHAR(30),
    TOTOR          NUMERIC(15,2),
    CONTR_VARIACAO VARCHAR(21),
    FONINDUSO      VARCHAR(1),
    FONGRUPO       VARCHAR(3),
    FONCODIGO      VARCHAR(4),
    FONRO          INTEGER,
    VINGRUPO       VARCHAR(3),
    VINCODIGO      VARCHAR(3),
    FONTE_STN      VARCHAR(20),
    DB             INTEGER DEFAULT 1,
    CONSTRAINT PK_RECORC PRIMARY KEY (FICHA)
);

-- Deduction revenue codes and their court codes ("9" + the revenue code).
CREATE TABLE RECORC_DEDUCOES (
    CODRE   VARCHAR(30) NOT NULL,
    NOME    VARCHAR(200),
    COD_TCE VARCHAR(20),
    -- the revenue ficha deducted and the deduction's reference code
    FICHA     INTEGER,
    CODRE_REF VARCHAR(25),
    DB      INTEGER DEFAULT 1,
    CONSTRAINT PK_RECORC_DEDUCOES PRIMARY KEY (CODRE)
);

-- Revenue entries. A retention withheld on a payment carries the
-- commitment (PKEMP) and its sub-number (NUMSUB).
CREATE TABLE RECEIT (
    NLANC     INTEGER NOT NULL,
    FICHA     INTEGER,
    DTLAN     DATE,
    VAREC     NUMERIC(15,2),
    CONTA     INTEGER,
    PKEMP     INTEGER,
    NUMSUB    INTEGER,
    HISTORICO VARCHAR(250),
    DB        INTEGER DEFAULT 1,
    CONSTRAINT PK_RECEIT PRIMARY KEY (NLANC),
    CONSTRAINT FK_RECEIT_1 FOREIGN KEY (FICHA) REFERENCES RECDIS (FICHA)
);

-- Changes of the revenue forecast.
CREATE TABLE RECALP (
    NLANC INTEGER NOT NULL,
    FICHA INTEGER,
    DTLAN DATE,
    VALOR NUMERIC(15,2),
    DB    INTEGER DEFAULT 1,
    CONSTRAINT PK_RECALP PRIMARY KEY (NLANC)
);

/* ------------------------------------------------------------------ */
/* Suppliers, public works and procurements                             */
/* ------------------------------------------------------------------ */

-- Suppliers. INSMF is the document as typed, with its punctuation
-- (999.999.999-99 or 99.999.999/9999-99); AUDESP_NUMERO the same digits
-- as the court takes them, AUDESP_TIPO "1" CPF, "2" CNPJ. CEPCI: city.
CREATE TABLE DESFOR (
    CODIF         INTEGER NOT NULL,
    NOME          VARCHAR(80),
    INSMF         VARCHAR(18),
    ENDER         VARCHAR(120),
    NUMERO        VARCHAR(10),
    BAIRRO        VARCHAR(80),
    CEP           VARCHAR(10),
    TELEF         VARCHAR(20),
    CEPCI         VARCHAR(80),
    UF            VARCHAR(2),
    CODTIP        VARCHAR(2),
    AUDESP_NUMERO VARCHAR(20),
    AUDESP_TIPO   VARCHAR(1),
    NOMEFOR       VARCHAR(80),
    DB            INTEGER DEFAULT 1,
    CONSTRAINT PK_DESFOR PRIMARY KEY (CODIF)
);

CREATE TABLE CADOBRA (
    SEQUENCIAL INTEGER NOT NULL,
    NUMERO     VARCHAR(20),
    ANO        VARCHAR(4),
    DESCRICAO  VARCHAR(250),
    DB         INTEGER DEFAULT 1,
    CONSTRAINT PK_CADOBRA PRIMARY KEY (SEQUENCIAL)
);

-- Procurement registers and the procurement processes of commitments.
CREATE TABLE CADLIC (
    NUMLIC     INTEGER NOT NULL,
    ANO        VARCHAR(4),
    NUMERO     VARCHAR(20),
    MODALIDADE VARCHAR(60),
    DB         INTEGER DEFAULT 1,
    CONSTRAINT PK_CADLIC PRIMARY KEY (NUMLIC)
);

CREATE TABLE CADLICITACAO (
    NLICITACAO INTEGER NOT NULL,
    NUMLIC     INTEGER,
    OBJETO     VARCHAR(250),
    DB         INTEGER DEFAULT 1,
    CONSTRAINT PK_CADLICITACAO PRIMARY KEY (NLICITACAO),
    CONSTRAINT FK_CADLICITACAO_1 FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);

/* ------------------------------------------------------------------ */
/* Expense: fichas, commitments, liquidations and payments             */
/* ------------------------------------------------------------------ */

-- Expense fichas of the budget module.
CREATE TABLE DESORC (
    FICHA     INTEGER NOT NULL,
    EMPRESA   INTEGER,
    PROJATIV  VARCHAR(4),
    DOTAC     NUMERIC(15,2),
    FONINDUSO VARCHAR(1),
    FONGRUPO  VARCHAR(3),
    FONCODIGO VARCHAR(4),
    FONRO     INTEGER,
    VINGRUPO  VARCHAR(3),
    VINCODIGO VARCHAR(3),
    FONTE_STN VARCHAR(20),
    DB        INTEGER DEFAULT 1,
    CONSTRAINT PK_DESORC PRIMARY KEY (FICHA)
);

-- Expense fichas of the accounts module. EXTRA "N" marks a budget ficha;
-- restos a pagar stand on extra-budget fichas whose BALCO begins 3211,
-- RPROC "S" for the processed ones. CFPRO is the functional-programmatic
-- code FF.SSS.PPPP.AAAA. COD_TCE: court code; BALCO_TCE its older column.
CREATE TABLE DESDIS (
    FICHA       INTEGER NOT NULL,
    EMPRESA     INTEGER,
    CODLO       VARCHAR(10),
    FUNCAO      VARCHAR(2),
    SUBFUNCAO   VARCHAR(3),
    PROGRAMA    VARCHAR(4),
    PROJATIV    VARCHAR(4),
    CFPRO       VARCHAR(20),
    CATEC       VARCHAR(20),
    DOTAC       NUMERIC(15,2),
    CREDITO     VARCHAR(2),
    EXTRA       VARCHAR(1),
    FICHA_EXTRA INTEGER,
    BALCO       VARCHAR(21),
    RPROC       VARCHAR(1),
    SATUA       NUMERIC(15,2),
    COD_TCE     VARCHAR(20),
    BALCO_TCE   VARCHAR(20),
    DT_INSERIR  DATE,
    FONINDUSO   VARCHAR(1),
    FONGRUPO    VARCHAR(3),
    FONCODIGO   VARCHAR(4),
    FONRO       INTEGER,
    VINGRUPO    VARCHAR(3),
    VINCODIGO   VARCHAR(3),
    FONTE_STN   VARCHAR(20),
    COMPFR_STN  VARCHAR(4),
    TIPO_KOVA   VARCHAR(2),
    FK_TABUNIDADE INTEGER,
    ESFERA      VARCHAR(2),
    -- "N": an ordinary ficha; otherwise opened by a special credit
    ESPECIAL    VARCHAR(1),
    -- "S": the extra-budget ficha is sent to the court
    EXP_TCE     VARCHAR(1),
    -- the subtitle (localizer) of the ficha's action
    ACAO        VARCHAR(4),
    -- the element of the expense nature (characters 8 and 9 of CATEC)
    ELEMENTO    VARCHAR(2),
    DB          INTEGER DEFAULT 1,
    CONSTRAINT PK_DESDIS PRIMARY KEY (FICHA)
);

-- Changes of appropriations (supplementation positive, reduction
-- negative), each under its decree. IE is the origin of the resources
-- (1 annulment, 2 excess, 3 financial surplus, others credit operations);
-- EXCECAO_JUST the justification of an exception the budget law foresees.
CREATE TABLE DESALD (
    NLANC   INTEGER NOT NULL,
    FICHA   INTEGER,
    DTLAN   DATE,
    VALOR   NUMERIC(15,2),
    DECRETO VARCHAR(10),
    IE      SMALLINT,
    EXCECAO_JUST INTEGER,
    DB      INTEGER DEFAULT 1,
    CONSTRAINT PK_DESALD PRIMARY KEY (NLANC),
    CONSTRAINT FK_DESALD_1 FOREIGN KEY (FICHA) REFERENCES DESDIS (FICHA)
);

-- Commitments. NEMPG is the commitment number in the client's format;
-- TPEM its type (OR ordinary, ES estimate, GL global, AD advance, RD, AN,
-- EX). The nature is kept twice: CATEC and its parts. Commitments of
-- earlier exercises (restos a pagar) keep their classification in the
-- _ANT columns: CODLO_ANT (unit), CFPRO_ANT (FF.SSS.PPPP.AAAA, followed by
-- .SSSS, the action's subtitle, when it had one) and
-- CATEC_ANT (C.G.MM.EE.DD), and their funding group in FRG.
-- VALIQ, VAPAG and ANULA are the running totals the suite keeps.
CREATE TABLE DESPES (
    PKEMP      INTEGER NOT NULL,
    NEMPG      VARCHAR(12),
    FICHA      INTEGER,
    CODIF      INTEGER,
    DATAE      DATE,
    VADEM      NUMERIC(15,2),
    VALIQ      NUMERIC(15,2),
    VAPAG      NUMERIC(15,2),
    ANULA      NUMERIC(15,2),
    TPEM       VARCHAR(2),
    CATEC      VARCHAR(20),
    CATEGORIA  VARCHAR(1),
    GRUPO      VARCHAR(1),
    MODALIDADE VARCHAR(2),
    ELEMENTO   VARCHAR(2),
    DESDOBRO   VARCHAR(2),
    VINGRUPO   VARCHAR(3),
    VINCODIGO  VARCHAR(3),
    FRG        VARCHAR(3),
    FONRO      INTEGER,
    PRODU      BLOB SUB_TYPE TEXT,
    LICIT      VARCHAR(60),
    PROCLIC    VARCHAR(20),
    NUMLIC     INTEGER,
    CODOBRA    INTEGER,
    REFORCO    VARCHAR(1),
    PKEMPA     INTEGER,
    PKEMPE     INTEGER,
    CODLO_ANT  VARCHAR(10),
    CFPRO_ANT  VARCHAR(21),
    CATEC_ANT  VARCHAR(20),
    ANO_RESTO  VARCHAR(4),
    ESFERA_ANT VARCHAR(2),
    -- the account debited by the commitment (2...: expense being liquidated)
    BALCO_DEBITO VARCHAR(21),
    -- the amount committed in the earlier exercise, before what was paid there
    VAORIGINAL NUMERIC(15,2),
    FONTE_STN  VARCHAR(20),
    -- the administrative process, the agreement and the contract
    PROC       VARCHAR(20),
    CONVENIO   VARCHAR(20),
    CONTRATO   VARCHAR(20),
    DB         INTEGER DEFAULT 1,
    CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP),
    CONSTRAINT FK_DESPES_1 FOREIGN KEY (FICHA) REFERENCES DESDIS (FICHA)
);

-- Sub-commitments: one row per liquidation (DATAL, VALIQ) and its
-- payment (DTPAG, VAPAG). A reversal of a liquidation has a negative
-- VALIQ and names the reversed one in NUMSUBA; ANULA is what was cancelled
-- of it, VENCI its due date, PRODU its own description.
CREATE TABLE DESSUB (
    PKEMP  INTEGER NOT NULL,
    NUMSUB INTEGER NOT NULL,
    DATAL  DATE,
    VALIQ  NUMERIC(15,2),
    DTPAG  DATE,
    VAPAG  NUMERIC(15,2),
    NOTA   VARCHAR(20),
    ANULA   NUMERIC(15,2),
    VENCI   DATE,
    PRODU   VARCHAR(250),
    NUMSUBA INTEGER,
    -- the advance request (ADIANT_SOLICITACAO) the liquidation settles
    IDSOLIC INTEGER,
    DB     INTEGER DEFAULT 1,
    CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB),
    CONSTRAINT FK_DESSUB_1 FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);

-- Travel allowances. DESPESAD is the allowance detail of a commitment (the
-- servant, the trip and its accounting). With the new advance scheme
-- (GETNOVOADIANTAMENTO "S") an allowance is an advance request: its trips
-- and its expenses (the amount released and the number of days); its
-- liquidations name it in DESSUB.IDSOLIC. Without it the allowances of a
-- liquidation come from BRISO_DIARIA (by PKEMP and NUMSUB).
CREATE TABLE DESPESAD (
    PKEMP          INTEGER NOT NULL,
    NOMESERV       VARCHAR(80),
    MATRICULA      VARCHAR(20),
    DATASAI        DATE,
    DATACHE        DATE,
    MOTIVO         VARCHAR(1024),
    DESTINO        VARCHAR(100),
    QTDDIARIAS     NUMERIC(9,2),
    DTPRESTACAO    DATE,
    TOTALPRESTACAO NUMERIC(15,2),
    DB             INTEGER DEFAULT 1,
    CONSTRAINT PK_DESPESAD PRIMARY KEY (PKEMP)
);

CREATE TABLE ADIANT_SOLICITACAO (
    IDSOLIC        INTEGER NOT NULL,
    CODIF          INTEGER,
    MATRICULAFOLHA VARCHAR(20),
    DATASOLIC      DATE,
    FINALIDADE     VARCHAR(1024),
    DB             INTEGER DEFAULT 1,
    CONSTRAINT PK_ADIANT_SOLICITACAO PRIMARY KEY (IDSOLIC)
);

CREATE TABLE ADIANT_SOLIC_VIAGEM (
    IDVIAGEM  INTEGER NOT NULL,
    IDSOLIC   INTEGER,
    DTSAIDA   DATE,
    DTCHEGADA DATE,
    DESTINO   VARCHAR(100),
    UFDESTINO VARCHAR(2),
    DB        INTEGER DEFAULT 1,
    CONSTRAINT PK_ADIANT_SOLIC_VIAGEM PRIMARY KEY (IDVIAGEM)
);

CREATE TABLE ADIANT_SOLIC_DESPESA (
    IDDESPESA INTEGER NOT NULL,
    IDSOLIC   INTEGER,
    VLRLIBER  NUMERIC(15,2),
    QUANT     NUMERIC(9,2),
    DB        INTEGER DEFAULT 1,
    CONSTRAINT PK_ADIANT_SOLIC_DESPESA PRIMARY KEY (IDDESPESA)
);

CREATE TABLE BRISO_DIARIA (
    ID         INTEGER NOT NULL,
    PKEMP      INTEGER,
    NUMSUB     INTEGER,
    NOME       VARCHAR(80),
    MATRICULA  VARCHAR(20),
    DT_SAIDA   DATE,
    DT_CHEGADA DATE,
    MOTIVO     VARCHAR(1024),
    CIDADE     VARCHAR(100),
    QTD        NUMERIC(9,2),
    DT_EMISSAO DATE,
    VLR_TOTAL  NUMERIC(15,2),
    DB         INTEGER DEFAULT 1,
    CONSTRAINT PK_BRISO_DIARIA PRIMARY KEY (ID)
);

-- Extra-budget entries (deposits, consignations), with the funding source
-- they carry; EXTRA_ANT is the entry's code in the previous exercise.
CREATE TABLE EXTRA (
    EXTRA     INTEGER NOT NULL,
    EMPRESA   INTEGER NOT NULL,
    NOME      VARCHAR(80),
    EXTRA_ANT INTEGER,
    BALCO     VARCHAR(21),
    FONINDUSO VARCHAR(1),
    FONGRUPO  VARCHAR(3),
    FONCODIGO VARCHAR(4),
    FONRO     INTEGER,
    VINGRUPO  VARCHAR(3),
    VINCODIGO VARCHAR(3),
    FONTE_STN VARCHAR(20),
    DB        INTEGER DEFAULT 1,
    CONSTRAINT PK_EXTRA PRIMARY KEY (EMPRESA, EXTRA)
);

-- Payment orders; COMP "S" once the payment is cleared. CONTA: the bank
-- account it is paid from.
CREATE TABLE ORDPAG (
    ORDPG    INTEGER NOT NULL,
    ORDPGSEQ INTEGER,
    EMPRESA  INTEGER,
    DTPAG    DATE,
    COMP     VARCHAR(1),
    CONTA    INTEGER,
    VALOR    NUMERIC(15,2),
    DB       INTEGER DEFAULT 1,
    CONSTRAINT PK_ORDPAG PRIMARY KEY (ORDPG)
);

-- The sub-commitments a payment order pays.
CREATE TABLE SUBORD (
    ORDPG  INTEGER NOT NULL,
    PKEMP  INTEGER NOT NULL,
    NUMSUB INTEGER NOT NULL,
    VALOR  NUMERIC(15,2),
    DB     INTEGER DEFAULT 1,
    CONSTRAINT PK_SUBORD PRIMARY KEY (ORDPG, PKEMP, NUMSUB),
    CONSTRAINT FK_SUBORD_1 FOREIGN KEY (ORDPG) REFERENCES ORDPAG (ORDPG),
    CONSTRAINT FK_SUBORD_2 FOREIGN KEY (PKEMP, NUMSUB) REFERENCES DESSUB (PKEMP, NUMSUB)
);

-- How the cheques and transfers of a payment order are shared among the
-- commitments it pays; ITEM "99999" marks a row outside the sharing, CHEQN
-- "DESCONTO" the share withheld as a retention. ID is the allocation's
-- identifier and stays NULL until the sharing is done.
CREATE TABLE RATEIO_PAGAMENTO (
    ID    INTEGER,
    ORDPG INTEGER,
    -- the order's number in its sequence, the sub-commitment it pays and
    -- what of the share was cancelled
    ORDPGSEQ INTEGER,
    NUMSUB   INTEGER,
    ANULA    NUMERIC(15,2),
    PKEMP INTEGER,
    NEMPG VARCHAR(12),
    ITEM  VARCHAR(5),
    DTLAN DATE,
    VALOR NUMERIC(15,2),
    CHEQN VARCHAR(20),
    DB    INTEGER DEFAULT 1
);

CREATE INDEX IX_RATEIO_PAGAMENTO_ORDPG ON RATEIO_PAGAMENTO (ORDPG);

/* ------------------------------------------------------------------ */
/* Bank accounts and their movement                                     */
/* ------------------------------------------------------------------ */

CREATE SEQUENCE GEN_DESCON_ID;
CREATE SEQUENCE GEN_DESCON_DETALHE_ID;

-- Bank accounts. CONTA is the suite's account number, CONTAC the bank's
-- account number with its digit; the _XML columns are the parts the court
-- files take; CLASSPI the court's classification of the account.
CREATE TABLE DESCON (
    PK_DESCON     INTEGER NOT NULL,
    CONTA         INTEGER NOT NULL,
    EMPRESA       INTEGER,
    NOME          VARCHAR(80),
    BANCO         VARCHAR(3),
    AGENCIA       VARCHAR(10),
    CONTAC        VARCHAR(20),
    RECUR         VARCHAR(16),
    BALCO         VARCHAR(21),
    AGENCIA_XML   VARCHAR(6),
    DVAGENCIA_XML VARCHAR(2),
    CONTA_XML     VARCHAR(12),
    DV_CONTA_XML  VARCHAR(2),
    CLASSPI       VARCHAR(10),
    DT_INSERIR    DATE,
    -- the account's kind, application code, opening date and the suite's
    -- running figures, as the bank-account search lists them
    TIPO          VARCHAR(2),
    VINGRUPO      VARCHAR(3),
    VINCODIGO     VARCHAR(3),
    DTLAN         DATE,
    CREDI         NUMERIC(15,2),
    DEBIT         NUMERIC(15,2),
    SALDO         NUMERIC(15,2),
    SALDOINICIAL  NUMERIC(15,2),
    BALCO_TCE     VARCHAR(21),
    -- the funding source, as the catalogue's clean-up looks for its codes in use
    FONINDUSO     VARCHAR(2),
    FONGRUPO      VARCHAR(3),
    FONCODIGO     VARCHAR(4),
    FONRO         BIGINT,
    DB            INTEGER DEFAULT 1,
    CONSTRAINT PK_DESCON PRIMARY KEY (PK_DESCON),
    CONSTRAINT UNQ1_DESCON UNIQUE (CONTA)
);

-- Detail rows of a bank account (one per source it holds).
CREATE TABLE DESCON_DETALHE (
    PK_DESCON_DETALHE INTEGER NOT NULL,
    FK_DESCON         INTEGER NOT NULL,
    CONTA             INTEGER,
    CONTAD            INTEGER,
    CONTADNUM         VARCHAR(20),
    FONTE_STN         VARCHAR(20),
    ISF               VARCHAR(1),
    BALCO_TCE         VARCHAR(21),
    BALCO_KOVA        VARCHAR(21),
    -- the funding source, as the catalogue's clean-up looks for its codes in use
    FONINDUSO     VARCHAR(2),
    FONGRUPO      VARCHAR(3),
    FONCODIGO     VARCHAR(4),
    FONRO         BIGINT,
    DB                INTEGER DEFAULT 1,
    CONSTRAINT PK_DESCON_DETALHE PRIMARY KEY (PK_DESCON_DETALHE),
    CONSTRAINT FK_DESCON_DETALHE_1 FOREIGN KEY (FK_DESCON) REFERENCES DESCON (PK_DESCON)
);

-- Bank-account entries (cash book): what comes into the account is the
-- book's credit (CREDI), what goes out its debit (DEBIT).
CREATE TABLE ORDCAI (
    REG       INTEGER NOT NULL,
    CONTA     INTEGER,
    CONTAD    INTEGER,
    DTLAN     DATE,
    DEBIT     NUMERIC(15,2),
    CREDI     NUMERIC(15,2),
    HISTORICO VARCHAR(250),
    DB        INTEGER DEFAULT 1,
    CONSTRAINT PK_ORDCAI PRIMARY KEY (REG),
    CONSTRAINT FK_ORDCAI_1 FOREIGN KEY (CONTA) REFERENCES DESCON (CONTA)
);

CREATE SEQUENCE GEN_DESCON_CONCILIA_ID;

-- Open items of the bank reconciliation kept by the accounts module: a
-- cheque not yet cleared, a deposit not yet credited. GRUPO 0 marks the
-- items the court receives; DTBAIXA the day an item was cleared.
CREATE TABLE DESCON_CONCILIA (
    PK_DESCON_CONCILIA INTEGER NOT NULL,
    CONTA              INTEGER NOT NULL,
    DATA               DATE NOT NULL,
    DTBAIXA            DATE,
    GRUPO              SMALLINT DEFAULT 0,
    NOME               VARCHAR(80),
    DEBIT              NUMERIC(15,2),
    CREDI              NUMERIC(15,2),
    DB                 INTEGER DEFAULT 1,
    CONSTRAINT PK_DESCON_CONCILIA PRIMARY KEY (PK_DESCON_CONCILIA),
    CONSTRAINT FK_DESCON_CONCILIA_1 FOREIGN KEY (CONTA) REFERENCES DESCON (CONTA)
);

/* ------------------------------------------------------------------ */
/* Chart of accounts and court journal                                  */
/* ------------------------------------------------------------------ */

-- The court chart. BALCO: digits only, 9 to 19. TIPO "S" title, "A"
-- analytic; GRUPO "O", "P", "C"; ESPECIFIC begins with the current-account
-- type "(n)". N1 to N12 are the ancestor codes (first 1, 2, 3, 4, 5, 7, 9,
-- 11, 13, 15, 17, 19 characters right-padded with "0"), kept by the chart
-- editor. CREDIT, DEBIT and SALDO are the suite's running totals.
-- FILTRO_TCE is the court's filter of an account (Tocantins marks its
-- current edition with it under 7211); NULL elsewhere.
CREATE TABLE CONPLA_TCE (
    BALCO                   VARCHAR(21) NOT NULL,
    TITCO                   VARCHAR(90),
    TIPO                    VARCHAR(1),
    D_C                     VARCHAR(1),
    GRUPO                   VARCHAR(1),
    ESPECIFIC               VARCHAR(50),
    IDENTIFICADOR_SUP_FINAN VARCHAR(1),
    FUNCAO                  BLOB SUB_TYPE TEXT,
    CREDIT                  NUMERIC(15,2),
    DEBIT                   NUMERIC(15,2),
    SALDO                   NUMERIC(15,2),
    N1                      VARCHAR(21),
    N2                      VARCHAR(21),
    N3                      VARCHAR(21),
    N4                      VARCHAR(21),
    N5                      VARCHAR(21),
    N6                      VARCHAR(21),
    N7                      VARCHAR(21),
    N8                      VARCHAR(21),
    N9                      VARCHAR(21),
    N10                     VARCHAR(21),
    N11                     VARCHAR(21),
    N12                     VARCHAR(21),
    USUARIO                 VARCHAR(1),
    TAG                     INTEGER,
    CODIGO_TCE              VARCHAR(21),
    SEQ_TCE                 VARCHAR(10),
    ENCERRA                 VARCHAR(2),
    TRANSFERE               VARCHAR(1),
    INVERTE_SALDO           VARCHAR(1),
    ESCRITURACAO            VARCHAR(1),
    TIPO_MOVIMENTACAO       VARCHAR(2),
    DETALHA_ABERTURA        VARCHAR(1),
    DETALHA_12              VARCHAR(1),
    DETALHA_13              VARCHAR(1),
    DETALHA_14              VARCHAR(1),
    TIPO_CONTROLE           VARCHAR(1),
    D_C_T                   VARCHAR(1),
    GRUPO_T                 VARCHAR(1),
    CONTA_MATRIZ            VARCHAR(21),
    FILTRO_TCE              VARCHAR(250),
    DB                      INTEGER DEFAULT 1,
    CONSTRAINT PK_CONPLA_TCE PRIMARY KEY (BALCO)
);

-- The suite's own chart per entity.
-- The accounting module's chart of accounts.
CREATE TABLE CONPLA (
    BALCO VARCHAR(21) NOT NULL,
    TITCO VARCHAR(90),
    DB    INTEGER DEFAULT 1,
    CONSTRAINT PK_CONPLA PRIMARY KEY (BALCO)
);

CREATE TABLE CONPLA_KOVA (
    EMPRESA INTEGER NOT NULL,
    BALCO   VARCHAR(21) NOT NULL,
    TITCO   VARCHAR(90),
    CREDIT  NUMERIC(15,2),
    DEBIT   NUMERIC(15,2),
    SALDO   NUMERIC(15,2),
    D_C     VARCHAR(1),
    TIP     VARCHAR(1),
    DB      INTEGER DEFAULT 1,
    CONSTRAINT PK_CONPLA_KOVA PRIMARY KEY (EMPRESA, BALCO)
);

CREATE SEQUENCE GEN_CONDIA_TCE_ID;

-- The court journal, filled by the suite: one row per posting line.
-- SEQUENCIA is the control number; the lines of one court entry share
-- SEQ_SAGRES. IE is the entry kind (1 opening balances, 2 budget balances,
-- 4 movement ... below 32 ordinary; 32 and 33 partial, 34 final closing).
-- The other columns are the details that the current-account types of the
-- court's layouts group by (the states' catalogues name them). Codes are
-- text; CDCATEC is the dotted nature C.G.MM.EE, CODRE the revenue code
-- without points, NDOC the commitment number, NUMEROATO number/year.
CREATE TABLE CONDIA_TCE (
    SEQUENCIA           INTEGER NOT NULL,
    SEQ_SAGRES          INTEGER,
    DATAE               DATE,
    IE                  SMALLINT,
    UG                  INTEGER,
    BALCO               VARCHAR(21),
    BALCOC              VARCHAR(21),
    DEBIT               NUMERIC(15,2),
    CREDI               NUMERIC(15,2),
    DISCRI              VARCHAR(500),
    ESTORNO             VARCHAR(1),
    ISF                 VARCHAR(1),
    MES                 SMALLINT,
    EXERC_COMPET        VARCHAR(4),
    CODLO               VARCHAR(10),
    UO                  VARCHAR(10),
    UE                  VARCHAR(10),
    CDFUNCAO            VARCHAR(2),
    CDSUBFUNCAO         VARCHAR(3),
    CDPROGRAMA          VARCHAR(4),
    CDPROJATIV          VARCHAR(4),
    CDACAO              VARCHAR(4),
    CDCATEC             VARCHAR(20),
    CDCATEC_STN         VARCHAR(20),
    SUBDESDOBRO         VARCHAR(10),
    GRUPO_DES           VARCHAR(2),
    CA_COMPLETO         VARCHAR(30),
    FICHA_DES           INTEGER,
    FONINDUSO           VARCHAR(1),
    FONGRUPO            VARCHAR(3),
    FONCODIGO           VARCHAR(4),
    FONRO               INTEGER,
    FONTE_STN           VARCHAR(20),
    COMPFR_STN          VARCHAR(4),
    TIPO_MSC            VARCHAR(2),
    TIPO_KOVA           VARCHAR(2),
    TIPO_RECURSO        VARCHAR(2),
    VINGRUPO            VARCHAR(3),
    VINCODIGO           VARCHAR(3),
    EVGRUPO             VARCHAR(3),
    EVCODIGO            VARCHAR(3),
    EVTCE               VARCHAR(20),
    EVENTO              VARCHAR(20),
    HISTOTCE            VARCHAR(250),
    CODRE               VARCHAR(30),
    CODCONTRIBUICAO     VARCHAR(10),
    CONTA               INTEGER,
    BANCO               VARCHAR(3),
    AGENCIA             VARCHAR(6),
    DVAGENCIA           VARCHAR(2),
    CONTA_XML           VARCHAR(12),
    DVCONTA_XML         VARCHAR(2),
    CONTA_TIPO          VARCHAR(10),
    FORN_TIPO           VARCHAR(2),
    FORN_IDENT          VARCHAR(20),
    CODIF               INTEGER,
    PKEMP               INTEGER,
    NDOC                VARCHAR(12),
    NDOCA               VARCHAR(12),
    ANO_DOC             VARCHAR(4),
    NDOC_TIPO           VARCHAR(2),
    TPEM_NDOC           VARCHAR(2),
    DATA_XML            DATE,
    DTREF               DATE,
    NUMLIQ              INTEGER,
    ORDPGSEQ            INTEGER,
    NUMEROATO           VARCHAR(20),
    TIPOATO             VARCHAR(2),
    ATO_DATA            DATE,
    DECRETO             VARCHAR(20),
    DECRETO_DATA        DATE,
    DECRETO_TIPOALT     VARCHAR(2),
    TIPO_ALTERACAO_LOA  VARCHAR(2),
    LICIT               VARCHAR(60),
    NUMLIC              VARCHAR(20),
    PROCESSO            VARCHAR(20),
    REGIMEDESPESA       VARCHAR(2),
    AD_PERIODO          VARCHAR(20),
    GRUPO               VARCHAR(2),
    TIPO_MOV            VARCHAR(2),
    NATCONTRAPARTIDA    VARCHAR(2),
    ORGAORECEBEDOR      VARCHAR(10),
    ORGAOCONCESSOR      VARCHAR(10),
    CONVENIO            VARCHAR(20),
    NUMCONV             VARCHAR(20),
    ANO_CONV            VARCHAR(4),
    CONVENIO_TIPO       VARCHAR(2),
    CONVENIO_ADIT       VARCHAR(20),
    CONVENIO_ADIT_ANO   VARCHAR(4),
    CONTRATO            VARCHAR(20),
    NUMCONTRATO         VARCHAR(20),
    ANO_CONTRATO        VARCHAR(4),
    CONTRATO_TIPO       VARCHAR(2),
    CONTRATO_XML        VARCHAR(20),
    CONTRATO_ADIT       VARCHAR(20),
    CONTRATO_ADIT_ANO   VARCHAR(4),
    CONTR_GESTAO        VARCHAR(20),
    ANO_CONTR_GESTAO    VARCHAR(4),
    DOC_FIN             VARCHAR(20),
    DOC_FIN_TIPO        VARCHAR(2),
    DESALD              VARCHAR(20),
    DIVIDA              VARCHAR(20),
    DIVIDACONSOLIDADA   VARCHAR(20),
    CODDIVIDA_FUNDADA   VARCHAR(20),
    OBRA_NUMERO         VARCHAR(20),
    OBRA_ANO            VARCHAR(4),
    CHAPA_PAT           VARCHAR(20),
    GRUPO_PAT           VARCHAR(10),
    DB                  INTEGER DEFAULT 1,
    CONSTRAINT PK_CONDIA_TCE PRIMARY KEY (SEQUENCIA)
);

CREATE INDEX IX_CONDIA_TCE_SEQ_SAGRES ON CONDIA_TCE (SEQ_SAGRES);
CREATE INDEX IX_CONDIA_TCE_DATAE ON CONDIA_TCE (DATAE);
CREATE INDEX IX_CONDIA_TCE_BALCO ON CONDIA_TCE (BALCO);

-- Accounts of the national fiscal-report annexes (STN), by exercise.
CREATE TABLE STN_SQL (
    EXERCICIO VARCHAR(4),
    ANEXO     VARCHAR(10),
    ITEM      INTEGER,
    BALCO     VARCHAR(21),
    DB        INTEGER DEFAULT 1
);

/* ------------------------------------------------------------------ */
/* Monthly trial balance in the court chart                             */
/* ------------------------------------------------------------------ */

-- One row per month code (-1 loaded closing balances, 0 opening, 1 to 12,
-- 13 partial and 14 final closing, 15 the year), entity (0 consolidated),
-- account and financial-surplus indicator ("F", "P", or "-" for title
-- accounts and postings without one). Balances are debit-positive.
CREATE TABLE CONPLA_TCE_MES (
    MES           INTEGER NOT NULL,
    UG            INTEGER NOT NULL,
    BALCO         VARCHAR(21) NOT NULL,
    ISF           VARCHAR(1) NOT NULL,
    SALDO_INICIAL DOUBLE PRECISION,
    DEBIT         DOUBLE PRECISION,
    CREDI         DOUBLE PRECISION,
    SALDO_FINAL   DOUBLE PRECISION,
    CONSTRAINT PK_CONPLA_TCE_MES PRIMARY KEY (MES, UG, BALCO, ISF)
);

-- Accounts whose current-account detail the trial balance prints.
CREATE TABLE BALANCETE_DETALHA (
    BALCO VARCHAR(21) NOT NULL,
    CONSTRAINT PK_BALANCETE_DETALHA PRIMARY KEY (BALCO)
);

/* ------------------------------------------------------------------ */
/* Monthly staging of the SAGRES files                                  */
/* ------------------------------------------------------------------ */

CREATE SEQUENCE GEN_SAGRES_CONCILIA_ID;

-- Bank-reconciliation items staged per send reference (MM.YYYY) and
-- entity. A row stored with ID 0 takes the next number of the sequence.
CREATE TABLE SAGRES_CONCILIA (
    EMPRESA      INTEGER NOT NULL,
    REF          VARCHAR(10) NOT NULL,
    BANCO        VARCHAR(3) NOT NULL,
    AGENCIA      VARCHAR(6) NOT NULL,
    CONTA        VARCHAR(12) NOT NULL,
    TIPOCONTA    VARCHAR(10) NOT NULL,
    ID           DOUBLE PRECISION NOT NULL,
    TIPOCONCILIA VARCHAR(10),
    DESCRICAO    VARCHAR(80),
    DATAFATO     DATE,
    CHEQUE       VARCHAR(30),
    DOC          VARCHAR(11),
    VALOR        DOUBLE PRECISION,
    SALDO        DOUBLE PRECISION,
    CONSTRAINT PK_SAGRES_CONCILIA PRIMARY KEY (ID)
);

CREATE INDEX IX_SAGRES_CONCILIA_REF ON SAGRES_CONCILIA (REF, EMPRESA);

-- Suppliers sent to the court, each once, under the reference of the month
-- in which it was first staged; TIPO "1" CPF, "2" CNPJ, "3" no document.
CREATE TABLE SAGRES_FORNECEDOR (
    CPFCNPJ  VARCHAR(20) NOT NULL,
    REF      VARCHAR(10) NOT NULL,
    NOME     VARCHAR(80),
    ENDERECO VARCHAR(120),
    NUMERO   VARCHAR(10),
    BAIRRO   VARCHAR(80),
    CEP      VARCHAR(20),
    FONE     VARCHAR(20),
    TIPO     VARCHAR(10),
    UF       VARCHAR(2),
    CIDADE   VARCHAR(80),
    CONSTRAINT PK_SAGRES_FORNECEDOR PRIMARY KEY (CPFCNPJ)
);

/* ------------------------------------------------------------------ */
/* Court-module registers shared with the sibling module                */
/* ------------------------------------------------------------------ */

CREATE SEQUENCE GEN_MORPA_AGENTEPOLITICO_ID;
CREATE SEQUENCE GEN_MORPA_GESTOR_ID;
CREATE SEQUENCE GEN_MORPA_ORDENADOR_ID;

-- Political agents. TIPO "1" to "8" (prefeito ... superintendente), "0"
-- for the accountant, who is no political agent.
CREATE TABLE MORPA_AGENTEPOLITICO (
    CODIGO    INTEGER NOT NULL,
    CPF       VARCHAR(15),
    RG        VARCHAR(10),
    ORGAO     VARCHAR(10),
    NOME      VARCHAR(60),
    MUNICIPIO VARCHAR(60),
    UF        VARCHAR(2),
    EMAIL     VARCHAR(50),
    TIPO      VARCHAR(1),
    DATA      DATE,
    CONSTRAINT PK_MORPA_AGENTEPOLITICO PRIMARY KEY (CODIGO)
);

-- Managers of a budget unit (UNIDADE: a TABUNIDADE CODLO) for a period.
CREATE TABLE MORPA_GESTOR (
    CODIGO    INTEGER NOT NULL,
    CODIGO_AG INTEGER,
    UNIDADE   VARCHAR(10),
    DTINI     DATE,
    DTFIM     DATE,
    CONSTRAINT PK_MORPA_GESTOR PRIMARY KEY (CODIGO),
    CONSTRAINT FK_MORPA_GESTOR_1 FOREIGN KEY (CODIGO_AG) REFERENCES MORPA_AGENTEPOLITICO (CODIGO)
);

-- Expense authorisers of a budget unit for a period.
CREATE TABLE MORPA_ORDENADOR (
    CODIGO    INTEGER NOT NULL,
    CODIGO_AG INTEGER,
    UNIDADE   VARCHAR(10),
    DTINI     DATE,
    DTFIM     DATE,
    CONSTRAINT PK_MORPA_ORDENADOR PRIMARY KEY (CODIGO),
    CONSTRAINT FK_MORPA_ORDENADOR_1 FOREIGN KEY (CODIGO_AG) REFERENCES MORPA_AGENTEPOLITICO (CODIGO)
);

-- Municipal statistics by month reference (MM/YYYY); the figures belong
-- to the sibling module.
CREATE TABLE MORPA_ESTATISTICA (
    REFERENCIA VARCHAR(7) NOT NULL,
    CONSTRAINT PK_MORPA_ESTATISTICA PRIMARY KEY (REFERENCIA)
);

/* ------------------------------------------------------------------ */
/* Exceptions                                                           */
/* ------------------------------------------------------------------ */

-- Raised while the suite's maintenance lock (CADCLI.BLOQBANCO "S") holds.
CREATE EXCEPTION BANCO_BLOQUEADO 'OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!';

-- A commitment cannot be lowered below what was already cancelled of it.
CREATE EXCEPTION VALOR_MENOR_ANULADO 'O valor do empenho ficaria menor que o valor já anulado.';

/* ------------------------------------------------------------------ */
/* Keys assigned by the database                                        */
/* ------------------------------------------------------------------ */

SET TERM ^ ;

CREATE TRIGGER RB_RELATORIOS_BI FOR RB_RELATORIOS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.PK_RB_RELATORIOS IS NULL OR NEW.PK_RB_RELATORIOS <= 0) THEN
        NEW.PK_RB_RELATORIOS = NEXT VALUE FOR GEN_RB_RELATORIOS_ID;
END^

CREATE TRIGGER TABUNIDADE_BI FOR TABUNIDADE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.PK_TABUNIDADE IS NULL OR NEW.PK_TABUNIDADE <= 0) THEN
        NEW.PK_TABUNIDADE = NEXT VALUE FOR GEN_TABUNIDADE_ID;
END^

-- The suite keeps the allocation's unit twice, as its code and as the unit's
-- surrogate number; the number follows the code when it is not given.
CREATE TRIGGER DESDIS_UNIDADE_BIU FOR DESDIS
ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
    IF (NEW.FK_TABUNIDADE IS NULL AND NEW.CODLO IS NOT NULL) THEN
        SELECT PK_TABUNIDADE FROM TABUNIDADE WHERE CODLO = NEW.CODLO INTO NEW.FK_TABUNIDADE;
END^

CREATE TRIGGER TAB_TRANSP_WEB_BI FOR TAB_TRANSP_WEB
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.PK_TAB_TRANSP_WEB IS NULL OR NEW.PK_TAB_TRANSP_WEB <= 0) THEN
        NEW.PK_TAB_TRANSP_WEB = NEXT VALUE FOR GEN_TAB_TRANSP_WEB_ID;
END^

CREATE TRIGGER FONINDUSO_BI FOR FONINDUSO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.PK_FONINDUSO IS NULL OR NEW.PK_FONINDUSO <= 0) THEN
        NEW.PK_FONINDUSO = NEXT VALUE FOR GEN_FONINDUSO_ID;
END^

CREATE TRIGGER FONGRUPO_BI FOR FONGRUPO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.PK_FONGRUPO IS NULL OR NEW.PK_FONGRUPO <= 0) THEN
        NEW.PK_FONGRUPO = NEXT VALUE FOR GEN_FONGRUPO_ID;
END^

CREATE TRIGGER FONCODIGO_BI FOR FONCODIGO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.PK_FONCODIGO IS NULL OR NEW.PK_FONCODIGO <= 0) THEN
        NEW.PK_FONCODIGO = NEXT VALUE FOR GEN_FONCODIGO_ID;
END^

CREATE TRIGGER FONRO_BI FOR FONRO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.PK_FONRO IS NULL OR NEW.PK_FONRO <= 0) THEN
        NEW.PK_FONRO = NEXT VALUE FOR GEN_FONRO_ID;
END^

CREATE TRIGGER FONTE_STN_BI FOR FONTE_STN
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.PK_FONTE_STN IS NULL OR NEW.PK_FONTE_STN <= 0) THEN
        NEW.PK_FONTE_STN = NEXT VALUE FOR GEN_FONTE_STN_ID;
END^

CREATE TRIGGER VINGRUPO_BI FOR VINGRUPO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.PK_VINGRUPO IS NULL OR NEW.PK_VINGRUPO <= 0) THEN
        NEW.PK_VINGRUPO = NEXT VALUE FOR GEN_VINGRUPO_ID;
END^

CREATE TRIGGER VINCODIGO_BI FOR VINCODIGO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.PK_VINCODIGO IS NULL OR NEW.PK_VINCODIGO <= 0) THEN
        NEW.PK_VINCODIGO = NEXT VALUE FOR GEN_VINCODIGO_ID;
END^

CREATE TRIGGER EVCODIGO_BI FOR EVCODIGO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.PK_EVCODIGO IS NULL OR NEW.PK_EVCODIGO <= 0) THEN
        NEW.PK_EVCODIGO = NEXT VALUE FOR GEN_EVCODIGO_ID;
END^

CREATE TRIGGER DESCON_BI FOR DESCON
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.PK_DESCON IS NULL OR NEW.PK_DESCON <= 0) THEN
        NEW.PK_DESCON = NEXT VALUE FOR GEN_DESCON_ID;
END^

CREATE TRIGGER DESCON_DETALHE_BI FOR DESCON_DETALHE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.PK_DESCON_DETALHE IS NULL OR NEW.PK_DESCON_DETALHE <= 0) THEN
        NEW.PK_DESCON_DETALHE = NEXT VALUE FOR GEN_DESCON_DETALHE_ID;
END^

CREATE TRIGGER CONDIA_TCE_BI FOR CONDIA_TCE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.SEQUENCIA IS NULL OR NEW.SEQUENCIA <= 0) THEN
        NEW.SEQUENCIA = NEXT VALUE FOR GEN_CONDIA_TCE_ID;
END^

CREATE TRIGGER MORPA_AGENTEPOLITICO_BI FOR MORPA_AGENTEPOLITICO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.CODIGO IS NULL OR NEW.CODIGO <= 0) THEN
        NEW.CODIGO = NEXT VALUE FOR GEN_MORPA_AGENTEPOLITICO_ID;
END^

CREATE TRIGGER MORPA_GESTOR_BI FOR MORPA_GESTOR
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.CODIGO IS NULL OR NEW.CODIGO <= 0) THEN
        NEW.CODIGO = NEXT VALUE FOR GEN_MORPA_GESTOR_ID;
END^

CREATE TRIGGER MORPA_ORDENADOR_BI FOR MORPA_ORDENADOR
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.CODIGO IS NULL OR NEW.CODIGO <= 0) THEN
        NEW.CODIGO = NEXT VALUE FOR GEN_MORPA_ORDENADOR_ID;
END^

CREATE TRIGGER DESCON_CONCILIA_BI FOR DESCON_CONCILIA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.PK_DESCON_CONCILIA IS NULL OR NEW.PK_DESCON_CONCILIA <= 0) THEN
        NEW.PK_DESCON_CONCILIA = NEXT VALUE FOR GEN_DESCON_CONCILIA_ID;
END^

CREATE TRIGGER SAGRES_CONCILIA_BI FOR SAGRES_CONCILIA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL OR NEW.ID <= 0) THEN
        NEW.ID = NEXT VALUE FOR GEN_SAGRES_CONCILIA_ID;
END^

CREATE TRIGGER DESPES_BU FOR DESPES
ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
    IF (COALESCE(NEW.VADEM, 0) < COALESCE(NEW.ANULA, 0)) THEN
        EXCEPTION VALOR_MENOR_ANULADO;
END^

SET TERM ; ^

-- The multi-year plan (PPA): its programs and their actions, each action
-- with its unit, sphere (10 fiscal, 20 social security, 30 investment)
-- and the value of each of the plan's four years.
CREATE TABLE PPA_PROGRAMA (
    CODPROG  INTEGER NOT NULL,
    PROGRAMA VARCHAR(4),
    -- the program's justification (its initiatives)
    JUSTIF   BLOB SUB_TYPE TEXT,
    DB       INTEGER DEFAULT 1,
    CONSTRAINT PK_PPA_PROGRAMA PRIMARY KEY (CODPROG)
);

CREATE TABLE PPA_ACOES (
    CODACAO  INTEGER NOT NULL,
    CODPROG  INTEGER,
    PROJATIV VARCHAR(4),
    EMPRESA  INTEGER,
    PODER    VARCHAR(2),
    ORGAO    VARCHAR(2),
    UNIDADE  VARCHAR(2),
    ESFERA   VARCHAR(2),
    DATA     DATE,
    ANO1     NUMERIC(15,2),
    ANO2     NUMERIC(15,2),
    ANO3     NUMERIC(15,2),
    ANO4     NUMERIC(15,2),
    FONTE_STN VARCHAR(20),
    -- the physical goal of the first plan year, as planned and as revised
    META1_INICIAL NUMERIC(15,2),
    META1_FINAL   NUMERIC(15,2),
    -- the funding source, as the catalogue's clean-up looks for its codes in use
    FONINDUSO     VARCHAR(2),
    FONGRUPO      VARCHAR(3),
    FONCODIGO     VARCHAR(4),
    DB       INTEGER DEFAULT 1,
    CONSTRAINT PK_PPA_ACOES PRIMARY KEY (CODACAO),
    CONSTRAINT FK_PPA_ACOES_1 FOREIGN KEY (CODPROG) REFERENCES PPA_PROGRAMA (CODPROG)
);

-- Liquidated and paid expense of the two exercises before the present one
-- per budget unit and contracting modality (SEQUENCIA: 01A convite, 01B
-- tomada de preços, 01D pregão, 02H dispensa, 02I inexigibilidade, 04K
-- payroll, 04L travel allowances, 05- others...), typed in by the user for
-- QUADRO 2.1.2.1. Nothing keeps a row unique.
CREATE TABLE VELTA_DESP_MOD (
    EMPRESA   INTEGER NOT NULL,
    EXERCICIO CHAR(4) NOT NULL,
    PODER     CHAR(2) NOT NULL,
    ORGAO     CHAR(3) NOT NULL,
    UNIDADE   CHAR(2) NOT NULL,
    SEQUENCIA CHAR(3) NOT NULL,
    VALORLIQ  NUMERIC(18,2) NOT NULL,
    VALORPAG  NUMERIC(18,2) NOT NULL
);

-- The education annexes (MDE, FUNDEB) of each month: one row per line of
-- an annex (RELATORIO "ANEXOVA", "ANEXOVIA", "ANEXOVIIA", "ANEXOVIIIA"),
-- the month without a leading zero in MES_REF; VALOR_MDE is typed by the
-- user. The amounts are exact (NUMERIC) here; a month and annex has each
-- line once.
CREATE TABLE ANEXOS_EDU_RR (
    ID               INTEGER NOT NULL,
    DESCRICAO        VARCHAR(250),
    FUNDAMENTO       VARCHAR(250),
    PORCENTAGEM      VARCHAR(10),
    VALOR_ARRECADADO NUMERIC(15,2),
    VALOR_MDE        NUMERIC(15,2),
    MES_REF          VARCHAR(2) NOT NULL,
    RELATORIO        VARCHAR(20) NOT NULL,
    CONSTRAINT PK_ANEXOS_EDU_RR PRIMARY KEY (RELATORIO, MES_REF, ID)
);

-- Sources of the agreements (convênios) by detail line: only what the
-- funding-source catalogue's clean-up reads.
CREATE TABLE CADCONV_DETALHE (
    ID_DETALHE INTEGER NOT NULL,
    CODCONV    INTEGER,
    FONTE_STN  VARCHAR(20),
    -- the funding source, as the catalogue's clean-up looks for its codes in use
    FONINDUSO     VARCHAR(2),
    FONGRUPO      VARCHAR(3),
    FONCODIGO     VARCHAR(4),
    FONRO         BIGINT,
    DB         INTEGER DEFAULT 1,
    CONSTRAINT PK_CADCONV_DETALHE PRIMARY KEY (ID_DETALHE)
);

-- The plan's quantitative goals per program (CODPROG of PPA_PROGRAMA):
-- the forecast for the plan (INDICEF) in its unit of measure, and the
-- realisation of each month of the exercise.
CREATE TABLE PPA_CADUNIMEDIDA (
    CODUNIMEDIDA INTEGER NOT NULL,
    UNIDADE      VARCHAR(100),
    DB           INTEGER DEFAULT 1,
    CONSTRAINT PK_PPA_CADUNIMEDIDA PRIMARY KEY (CODUNIMEDIDA)
);

CREATE TABLE PPA_METAS (
    CODMETA      INTEGER NOT NULL,
    CODPROG      INTEGER,
    DESCRICAO    VARCHAR(100),
    CODUNIMEDIDA INTEGER,
    INDICEF      NUMERIC(15,2),
    DATA         DATE,
    DB           INTEGER DEFAULT 1,
    CONSTRAINT PK_PPA_METAS PRIMARY KEY (CODMETA)
);

-- The realisation of the plan's actions, by month of the exercise
-- (INDICEDEZ: up to December).
CREATE TABLE PPA_ACOES_EXEC (
    CODACAO   INTEGER NOT NULL,
    INDICEDEZ NUMERIC(15,2),
    DB        INTEGER DEFAULT 1
);

CREATE TABLE PPA_METAS_EXEC (
    CODMETA   INTEGER NOT NULL,
    INDICEJAN NUMERIC(15,2),
    INDICEFEV NUMERIC(15,2),
    INDICEMAR NUMERIC(15,2),
    INDICEABR NUMERIC(15,2),
    INDICEMAI NUMERIC(15,2),
    INDICEJUN NUMERIC(15,2),
    INDICEJUL NUMERIC(15,2),
    INDICEAGO NUMERIC(15,2),
    INDICESET NUMERIC(15,2),
    INDICEOUT NUMERIC(15,2),
    INDICENOV NUMERIC(15,2),
    INDICEDEZ NUMERIC(15,2),
    DB        INTEGER DEFAULT 1
);

/* ------------------------------------------------------------------ */
/* Views and procedures the module reads                                */
/* ------------------------------------------------------------------ */

-- Liquidations of commitments, one row per sub-commitment.
CREATE VIEW VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, DB, ANULA, VENCI, PRODU, NUMSUBA, IDSOLIC) AS
    SELECT S.PKEMP, S.NUMSUB, S.DATAL, S.VALIQ, S.DB, S.ANULA, S.VENCI, S.PRODU, S.NUMSUBA,
           S.IDSOLIC
    FROM DESSUB S
    WHERE S.DATAL IS NOT NULL;

-- Payments of commitments, one row per paid sub-commitment.
CREATE VIEW VIEWVAPAG (PKEMP, NUMSUB, DTPAG, VAPAG, DB) AS
    SELECT S.PKEMP, S.NUMSUB, S.DTPAG, S.VAPAG, S.DB
    FROM DESSUB S
    WHERE S.DTPAG IS NOT NULL;

-- The present appropriation of every ficha: the initial one with its
-- supplementations and reductions.
CREATE VIEW VIEWDESDIS (FICHA, EMPRESA, PROGRAMA, DOTAC, SATUA, PODER, ORGAO, UNIDADE, CODLO,
                        CFPRO, CATEC, EXTRA, FICHA_EXTRA, BALCO, NPODER, NORGAO, NUNIDADE, NACAO,
                        NCATEC) AS
    SELECT D.FICHA, D.EMPRESA, D.PROGRAMA, D.DOTAC,
           CAST(COALESCE(D.DOTAC, 0)
                + COALESCE((SELECT SUM(A.VALOR) FROM DESALD A WHERE A.FICHA = D.FICHA), 0)
                AS NUMERIC(15,2)),
           U.PODER, U.ORGAO, U.UNIDADE, D.CODLO, D.CFPRO, D.CATEC, D.EXTRA, D.FICHA_EXTRA, D.BALCO,
           CAST(P.NOME AS VARCHAR(60)), CAST(O.NOME AS VARCHAR(60)),
           CAST(SUBSTRING(U.NOME FROM 1 FOR 60) AS VARCHAR(60)),
           CAST(SUBSTRING(A.NOME FROM 1 FOR 60) AS VARCHAR(60)),
           CAST(SUBSTRING(C.NOME FROM 1 FOR 60) AS VARCHAR(60))
    FROM DESDIS D
    LEFT JOIN TABUNIDADE U ON U.CODLO = D.CODLO
    LEFT JOIN TABPODER P ON P.PODER = U.PODER
    LEFT JOIN TABORGAO O ON O.PODER = U.PODER AND O.ORGAO = U.ORGAO
    LEFT JOIN TABPROJATIV A ON A.PROJATIV = D.PROJATIV
    LEFT JOIN TABCATEC C ON C.CATEC = D.CATEC;

-- "S" when the suite's new advance-payment scheme is in use (parameter
-- CONTAS / NOVO_ADIANTAMENTO), "N" otherwise.
CREATE VIEW GETNOVOADIANTAMENTO (VALOR) AS
    SELECT COALESCE((SELECT FIRST 1 TRIM(C.VALOR) FROM CONFIG_KOVA C
                     WHERE C.MODULO = 'CONTAS' AND C.PARAMETRO = 'NOVO_ADIANTAMENTO'), 'N')
    FROM RDB$DATABASE;

SET TERM ^ ;

-- Sets a context variable of the user session (the suite's triggers read
-- _DB, the entity number of the connection).
CREATE PROCEDURE SET_CONTEXTO (NOME VARCHAR(80), VALOR VARCHAR(255))
AS
DECLARE VARIABLE EXISTIA INTEGER;
BEGIN
    EXISTIA = RDB$SET_CONTEXT('USER_SESSION', :NOME, :VALOR);
END^


-- The commitments still open at the end of a day: committed minus
-- cancelled minus paid up to that day. Restos a pagar are the rows whose
-- ficha has a BALCO beginning 3211. A cancellation recorded as a commitment
-- of kind AN of its own (negative, naming the cancelled one in PKEMPA)
-- counts from its date; without such rows the running total ANULA counts.
CREATE PROCEDURE CALCULA_APAGAR (DATA DATE)
RETURNS (
    PKEMP       INTEGER,
    NEMPG       VARCHAR(12),
    FICHA       INTEGER,
    EMPRESA     INTEGER,
    DATAE       DATE,
    VADEM       NUMERIC(15,2),
    DB          INTEGER,
    PROCESSADO  NUMERIC(15,2),
    NPROCESSADO NUMERIC(15,2),
    APAGAR      NUMERIC(15,2))
AS
DECLARE VARIABLE LIQUIDADO NUMERIC(15,2);
DECLARE VARIABLE PAGO NUMERIC(15,2);
BEGIN
    FOR SELECT A.PKEMP, A.NEMPG, A.FICHA, B.EMPRESA, A.DATAE, A.DB,
               CAST(COALESCE(A.VADEM, 0)
                    - IIF(EXISTS (SELECT 1 FROM DESPES N WHERE N.PKEMPA = A.PKEMP AND N.TPEM = 'AN'
                                  AND N.VADEM < 0),
                          -COALESCE((SELECT SUM(N.VADEM) FROM DESPES N WHERE N.PKEMPA = A.PKEMP
                                     AND N.TPEM = 'AN' AND N.VADEM < 0 AND N.DATAE <= :DATA), 0),
                          COALESCE(A.ANULA, 0))
                    - COALESCE((SELECT SUM(S.VAPAG) FROM DESSUB S
                                WHERE S.PKEMP = A.PKEMP AND S.DTPAG <= :DATA), 0)
                    AS NUMERIC(15,2)),
               CAST(COALESCE((SELECT SUM(S.VALIQ) FROM DESSUB S
                              WHERE S.PKEMP = A.PKEMP AND S.DATAL <= :DATA), 0) AS NUMERIC(15,2)),
               CAST(COALESCE((SELECT SUM(S.VAPAG) FROM DESSUB S
                              WHERE S.PKEMP = A.PKEMP AND S.DTPAG <= :DATA), 0) AS NUMERIC(15,2))
        FROM DESPES A
        INNER JOIN DESDIS B ON B.FICHA = A.FICHA
        WHERE A.DATAE <= :DATA
        INTO :PKEMP, :NEMPG, :FICHA, :EMPRESA, :DATAE, :DB, :VADEM, :LIQUIDADO, :PAGO
    DO
        IF (VADEM > 0) THEN
        BEGIN
            -- liquidated and not paid: processed; the rest: not processed
            PROCESSADO = LIQUIDADO - PAGO;
            IF (PROCESSADO < 0) THEN
                PROCESSADO = 0;
            IF (PROCESSADO > VADEM) THEN
                PROCESSADO = VADEM;
            NPROCESSADO = VADEM - PROCESSADO;
            APAGAR = VADEM;
            SUSPEND;
        END
END^

-- The plan's actions as they stand on a day: kind 'A' lists every action
-- with the final value of each plan year.
CREATE PROCEDURE PPA_LISTA_ACOES (TIPO VARCHAR(1), DATA DATE)
RETURNS (
    CODACAO    INTEGER,
    PROGRAMA   VARCHAR(4),
    PROJATIV   VARCHAR(4),
    EMPRESA    INTEGER,
    PODER      VARCHAR(2),
    ORGAO      VARCHAR(2),
    UNIDADE    VARCHAR(2),
    ESFERA     VARCHAR(2),
    ANO1_FINAL NUMERIC(15,2),
    ANO2_FINAL NUMERIC(15,2),
    ANO3_FINAL NUMERIC(15,2),
    ANO4_FINAL NUMERIC(15,2),
    META1_INICIAL NUMERIC(15,2),
    META1_FINAL   NUMERIC(15,2))
AS
BEGIN
    FOR SELECT A.CODACAO, P.PROGRAMA, A.PROJATIV, A.EMPRESA, A.PODER, A.ORGAO, A.UNIDADE,
               A.ESFERA, A.ANO1, A.ANO2, A.ANO3, A.ANO4, A.META1_INICIAL, A.META1_FINAL
        FROM PPA_ACOES A
        INNER JOIN PPA_PROGRAMA P ON P.CODPROG = A.CODPROG
        WHERE :TIPO = 'A' AND (A.DATA IS NULL OR A.DATA <= :DATA)
        INTO :CODACAO, :PROGRAMA, :PROJATIV, :EMPRESA, :PODER, :ORGAO, :UNIDADE,
             :ESFERA, :ANO1_FINAL, :ANO2_FINAL, :ANO3_FINAL, :ANO4_FINAL, :META1_INICIAL,
             :META1_FINAL
    DO
        SUSPEND;
END^

-- The plan's goals as they stand on a day: kind 'A' lists every goal.
CREATE PROCEDURE PPA_LISTA_METAS (TIPO VARCHAR(1), DATA DATE)
RETURNS (
    CODMETA INTEGER,
    CODPROG INTEGER)
AS
BEGIN
    FOR SELECT M.CODMETA, M.CODPROG
        FROM PPA_METAS M
        WHERE :TIPO = 'A' AND (M.DATA IS NULL OR M.DATA <= :DATA)
        INTO :CODMETA, :CODPROG
    DO
        SUSPEND;
END^

-- The commitments of a day with their cancellations and payment
-- reversals apart: VADEM as committed, VAPAG paid up to the day,
-- VADEMANULA the cancelled amount (negative) and VAPAGANULA the reversed
-- payments (negative).
CREATE PROCEDURE CALCULA_SITUACAO_COM_ANULACAO (DATA DATE)
RETURNS (
    PKEMP      INTEGER,
    FICHA      INTEGER,
    VADEM      NUMERIC(15,2),
    VAPAG      NUMERIC(15,2),
    VADEMANULA NUMERIC(15,2),
    VAPAGANULA NUMERIC(15,2))
AS
BEGIN
    FOR SELECT A.PKEMP, A.FICHA, COALESCE(A.VADEM, 0),
               CAST(COALESCE((SELECT SUM(S.VAPAG) FROM DESSUB S
                              WHERE S.PKEMP = A.PKEMP AND S.DTPAG <= :DATA AND S.VAPAG > 0), 0)
                    AS NUMERIC(15,2)),
               CAST(-COALESCE(A.ANULA, 0) AS NUMERIC(15,2)),
               CAST(COALESCE((SELECT SUM(S.VAPAG) FROM DESSUB S
                              WHERE S.PKEMP = A.PKEMP AND S.DTPAG <= :DATA AND S.VAPAG < 0), 0)
                    AS NUMERIC(15,2))
        FROM DESPES A
        WHERE A.DATAE <= :DATA AND A.VADEM > 0
        INTO :PKEMP, :FICHA, :VADEM, :VAPAG, :VADEMANULA, :VAPAGANULA
    DO
        SUSPEND;
END^

-- The situation of every commitment at the end of a day: committed (net of
-- cancellations, as CALCULA_APAGAR counts them), liquidated and paid up to
-- that day. A cancellation of kind AN is part of the commitment it cancels,
-- not a row of its own.
CREATE PROCEDURE CALCULA_SITUACAO (DATA DATE)
RETURNS (
    PKEMP INTEGER,
    NEMPG VARCHAR(12),
    TPEM  VARCHAR(2),
    FICHA INTEGER,
    DB    INTEGER,
    VADEM NUMERIC(15,2),
    VALIQ NUMERIC(15,2),
    VAPAG NUMERIC(15,2))
AS
BEGIN
    FOR SELECT A.PKEMP, A.NEMPG, A.TPEM, A.FICHA, A.DB,
               CAST(COALESCE(A.VADEM, 0)
                    - IIF(EXISTS (SELECT 1 FROM DESPES N WHERE N.PKEMPA = A.PKEMP AND N.TPEM = 'AN'
                                  AND N.VADEM < 0),
                          -COALESCE((SELECT SUM(N.VADEM) FROM DESPES N WHERE N.PKEMPA = A.PKEMP
                                     AND N.TPEM = 'AN' AND N.VADEM < 0 AND N.DATAE <= :DATA), 0),
                          COALESCE(A.ANULA, 0)) AS NUMERIC(15,2)),
               CAST(COALESCE((SELECT SUM(S.VALIQ) FROM DESSUB S
                              WHERE S.PKEMP = A.PKEMP AND S.DATAL <= :DATA), 0) AS NUMERIC(15,2)),
               CAST(COALESCE((SELECT SUM(S.VAPAG) FROM DESSUB S
                              WHERE S.PKEMP = A.PKEMP AND S.DTPAG <= :DATA), 0) AS NUMERIC(15,2))
        FROM DESPES A
        WHERE A.DATAE <= :DATA AND (COALESCE(A.TPEM, '') <> 'AN' OR COALESCE(A.VADEM, 0) >= 0)
        INTO :PKEMP, :NEMPG, :TPEM, :FICHA, :DB, :VADEM, :VALIQ, :VAPAG
    DO
        SUSPEND;
END^

-- The bank reconciliation at the end of a day: per bank account one row
-- with the book balance (GRUPO 1) followed by the items still open that
-- day (GRUPO as kept, 0 for the items the court receives). SALDO is the
-- account's book balance on every row.
CREATE PROCEDURE CONCILIA_SAGRES (DATA DATE)
RETURNS (
    CONTA     INTEGER,
    EMPRESA   INTEGER,
    CONTA_XML VARCHAR(12),
    CLASSPI   VARCHAR(10),
    GRUPO     SMALLINT,
    NOME      VARCHAR(80),
    DEBIT     NUMERIC(15,2),
    CREDI     NUMERIC(15,2),
    SALDO     NUMERIC(15,2))
AS
BEGIN
    FOR SELECT D.CONTA, D.EMPRESA, D.CONTA_XML, D.CLASSPI,
               CAST(COALESCE((SELECT SUM(COALESCE(O.CREDI, 0) - COALESCE(O.DEBIT, 0)) FROM ORDCAI O
                              WHERE O.CONTA = D.CONTA AND O.DTLAN <= :DATA), 0) AS NUMERIC(15,2))
        FROM DESCON D
        ORDER BY D.CONTA
        INTO :CONTA, :EMPRESA, :CONTA_XML, :CLASSPI, :SALDO
    DO
    BEGIN
        GRUPO = 1;
        NOME = 'SALDO CONTÁBIL';
        DEBIT = 0;
        CREDI = 0;
        SUSPEND;
        FOR SELECT I.GRUPO, I.NOME, COALESCE(I.DEBIT, 0), COALESCE(I.CREDI, 0)
            FROM DESCON_CONCILIA I
            WHERE I.CONTA = :CONTA AND I.DATA <= :DATA
              AND (I.DTBAIXA IS NULL OR I.DTBAIXA > :DATA)
            ORDER BY I.DATA, I.PK_DESCON_CONCILIA
            INTO :GRUPO, :NOME, :DEBIT, :CREDI
        DO
            SUSPEND;
    END
END^


-- The digits of a text, in order (a revenue code without its full stops).
CREATE PROCEDURE PEGA_NUMERO (TEXTO VARCHAR(60))
RETURNS (NUMERO VARCHAR(60))
AS
DECLARE VARIABLE I INTEGER = 1;
DECLARE VARIABLE C CHAR(1);
BEGIN
    NUMERO = '';
    WHILE (I <= CHAR_LENGTH(COALESCE(TEXTO, ''))) DO
    BEGIN
        C = SUBSTRING(TEXTO FROM I FOR 1);
        IF (C BETWEEN '0' AND '9') THEN
            NUMERO = NUMERO || C;
        I = I + 1;
    END
    SUSPEND;
END^
SET TERM ; ^

/* ------------------------------------------------------------------ */
/* Structure version                                                    */
/* ------------------------------------------------------------------ */

INSERT INTO VERSAO (NROSCRIPT) VALUES (18700);

COMMIT;
